// Text helpers that ids and page scripts are built with.
#include "recipes/RecipeText.hpp"

#include <gtest/gtest.h>

using namespace tav;

TEST(RecipeText, ScriptLiteralEscapesEverythingAScriptCouldTripOn) {
    // The expected text is a raw string, so its backslashes are real characters: U+2028 comes out
    // as a six-character escape, and the lone 0xFF byte, invalid in UTF-8, as the escape for
    // U+FFFD.
    EXPECT_EQ(jsStringLiteral("a\"b</script>\u2028\xff"), R"("a\"b</script>\u2028\ufffd")");
    EXPECT_EQ(jsStringLiteral("SLACK.COM__acme"), R"("SLACK.COM__acme")");
    EXPECT_EQ(jsStringLiteral("line\nbreak\\"), R"("line\nbreak\\")");
}

TEST(RecipeText, UpperCasing) {
    // The sharp s grows into two letters, so upper-casing byte by byte would not do.
    EXPECT_EQ(upperCased("straße.de"), "STRASSE.DE");
    EXPECT_EQ(upperCased("mail.google.com"), "MAIL.GOOGLE.COM");
    EXPECT_EQ(upperCased("a\xff"), "A\xef\xbf\xbd");
}

TEST(RecipeText, ShownWorkspaceIDDropsEveryRecipeMarker) {
    EXPECT_EQ(shownWorkspaceID("SLACK.COM__acme", "slack.com"), "acme");
    EXPECT_EQ(shownWorkspaceID("__UNKNOWNWKSPC__SLACK.COM__7", "slack.com"), "__UNKNOWNWKSPC__7");
    // The marker is the upper-cased domain plus two underscores, and goes wherever it stands, not
    // just in front.
    EXPECT_EQ(shownWorkspaceID("SLACK.COM__aSLACK.COM__SLACK.COM__b", "slack.com"), "ab");
    EXPECT_EQ(shownWorkspaceID("STRASSE.DE__x", "straße.de"), "x");
    // One underscore makes no marker, so the id stays whole.
    EXPECT_EQ(shownWorkspaceID("MAIL.GOOGLE.COM_3", "mail.google.com"), "MAIL.GOOGLE.COM_3");
}

TEST(RecipeText, HttpAddresses) {
    EXPECT_TRUE(isHttpURL("https://a.test/x"));
    EXPECT_TRUE(isHttpURL("HTTP://a.test"));
    EXPECT_FALSE(isHttpURL("https://"));
    EXPECT_FALSE(isHttpURL("file:///etc/passwd"));
    EXPECT_FALSE(isHttpURL("javascript:alert(1)"));
    EXPECT_FALSE(isHttpURL("/relative"));
    EXPECT_FALSE(isHttpURL(""));
}
