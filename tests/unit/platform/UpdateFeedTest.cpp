// The update feed's address and document as tables of inputs against what the checks make of them.
#include "platform/UpdateFeed.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// One row: the base and version given, and the address expected. An empty optional means that the
// pair is refused.
struct AddressCase {
    const char* name;
    const char* base;
    const char* version;
    std::optional<std::string> expected;
};

struct FeedAddress : testing::TestWithParam<AddressCase> {};

TEST_P(FeedAddress, IsBuiltOnlyFromAnHttpBaseAndAPlainVersion) {
    EXPECT_EQ(UpdateFeed::address(GetParam().base, GetParam().version), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedAddress,
    testing::Values(
        AddressCase{"Plain", "https://updates.example", "1234", "https://updates.example/release/1234.json"},
        AddressCase{"TrailingSlashes", "http://127.0.0.1:8080//", "0.1.0", "http://127.0.0.1:8080/release/0.1.0.json"},
        AddressCase{"EmptyBaseMeansNoUpdater", "", "1.0.0", std::nullopt},
        AddressCase{"FileScheme", "file:///etc", "1.0.0", std::nullopt},
        AddressCase{"NotAnAddress", "updates.example", "1.0.0", std::nullopt},
        AddressCase{"UserInformation", "https://updates.example@evil.example", "1.0.0", std::nullopt},
        AddressCase{"VersionWithPath", "https://updates.example", "../1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// update and error are separate because there are three outcomes: a newer release, an error, or
// neither when the feed is in order but holds nothing newer. No row expects both.
struct FeedCase {
    const char* name;
    const char* document;
    bool update;
    bool error;
};

struct FeedDocument : testing::TestWithParam<FeedCase> {};

TEST_P(FeedDocument, NamesANewerReleaseOrAnError) {
    // Each document is read as if 1.4.2 were installed; the versions in the table are chosen
    // around that.
    const auto result = UpdateFeed::read(GetParam().document, "1.4.2");
    EXPECT_EQ(result.update.has_value(), GetParam().update);
    EXPECT_EQ(result.error.has_value(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedDocument,
    testing::Values(
        FeedCase{"Newer", R"({"version":"1.5","url":"https://x.example/r/1.5"})", true, false},
        FeedCase{"NewerPatch", R"({"version":"1.4.10","url":"http://x.example/r"})", true, false},
        FeedCase{"Same", R"({"version":"1.4.2.0","url":"https://x.example/r"})", false, false},
        FeedCase{"Older", R"({"version":"1.3.99","url":"https://x.example/r"})", false, false},
        FeedCase{"PageNotHttp", R"({"version":"2.0","url":"javascript:void 0"})", false, true},
        FeedCase{"PageMissing", R"({"version":"2.0"})", false, true},
        FeedCase{"VersionNotText", R"({"version":2,"url":"https://x.example/r"})", false, true},
        FeedCase{"VersionNotNumbers", R"({"version":"2.0-beta","url":"https://x.example/r"})", false, true},
        // The page's address becomes an argument of the browser's command line.
        FeedCase{"PageWithALineBreak", R"({"version":"2.0","url":"https://x.example/r\n--new-window"})", false, true},
        FeedCase{"PageWithASpace", R"({"version":"2.0","url":"https://x.example/r --flag"})", false, true},
        FeedCase{"PageWithAnEscape", R"({"version":"2.0","url":"https://x.example/\u001b[0m"})", false, true},
        FeedCase{"PageWithANul", R"({"version":"2.0","url":"https://x.example/\u0000x"})", false, true},
        // Shown as one site, opened as another.
        FeedCase{"PageWithUserInformation",
                 R"({"version":"2.0","url":"https://accounts.example.com@evil.example/login"})", false, true},
        FeedCase{"PageWithEmptyUserInformation", R"({"version":"2.0","url":"https://@evil.example/"})", false, true},
        FeedCase{"PageWithUserAndPassword", R"({"version":"2.0","url":"http://user:pw@x.example/r"})", false, true},
        FeedCase{"NotJson", "<html>", false, true}, FeedCase{"Array", "[]", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The reason reaches the log line: user information is named as such, not as a page that is no address.
TEST(UpdateFeedTest, AReleasePageIsRefusedWithItsOwnReason) {
    // The address is pasted into the JSON without escaping, so it must hold no quote or backslash.
    const auto reason = [](const char* url) {
        return UpdateFeed::read(std::string(R"({"version":"2.0","url":")") + url + "\"}", "1.0.0").error;
    };
    EXPECT_EQ(reason("https://accounts.example.com@evil.example/login"),
              "the update feed's release page carries user information");
    EXPECT_EQ(reason("http://user:pw@x.example/r"), "the update feed's release page carries user information");
    EXPECT_EQ(reason("javascript:void 0"),
              "the update feed's release page holds a space, a control or a non-ASCII character");
    EXPECT_EQ(reason("mailto:me@x.example"), "the update feed's release page is not an http(s) address");
}

TEST(UpdateFeedTest, ReleasePageOfANewerVersionIsKept) {
    const auto result = UpdateFeed::read(R"({"version":"2.0","url":"https://x.example/r/2.0"})", "1.0.0");
    // Stops here if there is no update, since the lines below read through it.
    ASSERT_TRUE(result.update);
    EXPECT_EQ(result.update->version, "2.0");
    EXPECT_EQ(result.update->releasePageURL, "https://x.example/r/2.0");
}

// The result is 1, 0 or -1 for the first version against the second. "1..2" has an empty part and
// gives no order at all, rather than counting as zero.
TEST(UpdateFeedTest, VersionsCompareAsNumbersPartByPart) {
    EXPECT_EQ(UpdateFeed::compareVersions("1.10", "1.9"), 1);
    EXPECT_EQ(UpdateFeed::compareVersions("1.0.0", "1"), 0);
    EXPECT_EQ(UpdateFeed::compareVersions("0.9", "1"), -1);
    EXPECT_EQ(UpdateFeed::compareVersions("1..2", "1"), std::nullopt);
}

} // namespace
