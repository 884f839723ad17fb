// The texts put into pages and the set-up choices of a web view.
#include "web/engine/PageScripts.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// The domain comes in lower case while the id carries it in capitals, so the marker to strip is
// the upper-case domain followed by two underscores. Both copies go:
// "MAIL.EXAMPLE.COM__ws__MAIL.EXAMPLE.COM__x" becomes "ws__x", and the underscores after "ws" stay
// because no domain stands before them.
TEST(PadIdentity, WritesIdsAsLiteralsAndStripsEveryDomainMarker) {
    EXPECT_EQ(padIdentityScript("pad-1", "MAIL.EXAMPLE.COM__ws__MAIL.EXAMPLE.COM__x", "mail.example.com", false),
              "if (window.__pad != undefined) {\n"
              "    window.__pad.padIsMain = false;\n"
              "    window.__pad.padID = \"pad-1\";\n"
              "    window.__pad.workspaceID = \"ws__x\";\n"
              "    window.__pad._padPrimaryIcon = undefined;\n"
              "}");
}

// A quote, backslash, line break, "<" or U+2028 in an id must come out escaped, or it could end
// the string literal or an enclosing script element. Only "<" needs escaping to break up
// "</script>", so the slash and ">" stay as they are.
TEST(PadIdentity, HostileIdsStayOneLiteral) {
    const std::string script = padIdentityScript("a\"b\\c\nd</script>\u2028", "w", "d", true);
    EXPECT_NE(script.find("padIsMain = true;"), std::string::npos);
    EXPECT_NE(script.find("padID = \"a\\\"b\\\\c\\nd\\u003c/script>\\u2028\";"), std::string::npos) << script;
}

// The first argument goes in unquoted, as a JavaScript object. The second is a statement that must
// stand between creating the event and dispatching it, so that listeners already see needAdd.
TEST(IndexPrefs, FourLines) {
    EXPECT_EQ(indexPagePrefsScript("{\"a\":1}", "e.needAdd = true;"),
              "window.indexPagePrefs = {\"a\":1};\nvar e = new Event('indexpageprefs');\ne.needAdd = true;\n"
              "window.dispatchEvent(e);");
}

// The vectors are compared whole, so the order of the names counts too. A missing domain gets the
// same single handler as an ordinary one.
TEST(HandlerNames, IndexPageGetsItsEightOthersOne) {
    EXPECT_EQ(
        scriptHandlerNames(std::string("_____indexPage")),
        (std::vector<std::string>{"openWorkspace", "openLocalFile", "toggleSearchEngineMenu", "popAddCustomRecipe",
                                  "popupEditRecipeMenu", "addRecipe", "removeRecipe", "updateRecipe"}));
    EXPECT_EQ(scriptHandlerNames(std::string("mail.example.com")), std::vector<std::string>{"pushNotification"});
    EXPECT_EQ(scriptHandlerNames(std::nullopt), std::vector<std::string>{"pushNotification"});
    EXPECT_TRUE(isIndexPageMessage("openWorkspace"));
    EXPECT_FALSE(isIndexPageMessage("pushNotification"));
    EXPECT_FALSE(isIndexPageMessage("quit"));
}

struct StoreRow {
    bool records;
    bool privateCookie;
    std::optional<bool> privateMode;
    WebStoreChoice expected;
};

class StoreChoice : public testing::TestWithParam<StoreRow> {};

// The rows fix the order of the checks. Without records the default store wins even with both
// flags set; with records the private cookie beats private mode, and a private mode that was never
// set counts as off.
TEST_P(StoreChoice, FirstMatchWins) {
    const StoreRow& row = GetParam();
    EXPECT_EQ(chooseWebStore(row.records, row.privateCookie, row.privateMode), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, StoreChoice,
                         testing::Values(StoreRow{true, true, true, WebStoreChoice::nonPersistent},
                                         StoreRow{true, false, true, WebStoreChoice::workspace},
                                         StoreRow{true, false, false, WebStoreChoice::defaultStore},
                                         StoreRow{true, false, std::nullopt, WebStoreChoice::defaultStore},
                                         StoreRow{false, true, true, WebStoreChoice::defaultStore}));

struct LoadRow {
    const char* address;
    LoadAction expected;
};

class Load : public testing::TestWithParam<LoadRow> {};

// "TAVLOREN:close" is loaded like any other address because case matters, and "tavloren:close2"
// does nothing because the whole address must match, not its beginning.
TEST_P(Load, SchemesCompareExactly) { EXPECT_EQ(loadActionFor(GetParam().address), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Rows, Load,
    testing::Values(LoadRow{"tavloren:close", LoadAction::closePad}, LoadRow{"tavloren:close2", LoadAction::nothing},
                    LoadRow{"tavloren:other", LoadAction::nothing}, LoadRow{"about:blank", LoadAction::nothing},
                    LoadRow{"TAVLOREN:close", LoadAction::load}, LoadRow{"no scheme here", LoadAction::nothing},
                    LoadRow{"file:///tmp/a.html", LoadAction::loadFile},
                    LoadRow{"https://example.com/", LoadAction::load}));

// An unknown thread count is not held against the pad. 127 threads still pass and 128 do not.
TEST(Responsive, EngineAnswerAndThreadLimit) {
    EXPECT_TRUE(padIsResponsive(true, std::nullopt));
    EXPECT_TRUE(padIsResponsive(true, 127));
    EXPECT_FALSE(padIsResponsive(true, 128));
    EXPECT_FALSE(padIsResponsive(false, std::nullopt));
}

// A fragment or query after the index address is ignored, but a plain prefix test would not do:
// "index.html.evil" begins with the same text. An empty index address matches nothing.
TEST(IndexPageCheck, OnlyTheIndexFileItself) {
    const std::string index = "file:///usr/share/tavloren/IndexPage/index.html";
    EXPECT_TRUE(showsIndexPage(index, index));
    EXPECT_TRUE(showsIndexPage(index + "#top", index));
    EXPECT_TRUE(showsIndexPage(index + "?q=1", index));
    EXPECT_FALSE(showsIndexPage("file:///usr/share/tavloren/IndexPage/index.html.evil", index));
    EXPECT_FALSE(showsIndexPage("http://127.0.0.1/IndexPage/index.html", index));
    EXPECT_FALSE(showsIndexPage(std::nullopt, index));
    EXPECT_FALSE(showsIndexPage(index, ""));
}

} // namespace
