// The page shim's notification message read into a note: the field mapping and the strict number rules.
#include "web/notifications/ShimNotification.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace tav;

namespace {

// The workspace id and title here are what a note falls back on, so the tests below expect
// "MAIL.EXAMPLE__ws" and "Mail" where the message gives none.
const WebPadInfo kPad{"mail.example", "MAIL.EXAMPLE__ws", true, "Mail"};

// The message as the bridge hands it over: its text parsed (unparsable text stays unusable).
std::optional<NotificationInfo> shimNote(const std::string& text, const WebPadInfo& pad, std::int64_t viewHash) {
    // With exceptions turned off, text that does not parse yields a discarded JSON value instead
    // of throwing, so broken input reaches the function under test like any other value.
    return notificationFromShimMessage(nlohmann::json::parse(text, nullptr, false), pad, viewHash);
}

// The id is raw JSON, pasted in behind the key, so its own quotes decide whether it is text or a
// number. No expected value means that the whole message is dropped.
struct IdCase {
    const char* name;
    std::string idJSON;
    std::optional<std::uint64_t> expected;
};

class ShimId : public testing::TestWithParam<IdCase> {};

TEST_P(ShimId, OnlyWholeUnsignedTextIsAnId) {
    const auto note = shimNote("{\"id\":" + GetParam().idJSON + "}", kPad, 7);
    if (!GetParam().expected) {
        EXPECT_FALSE(note);
        return;
    }
    ASSERT_TRUE(note);
    EXPECT_EQ(note->id, *GetParam().expected);
}

// One sign may stand before the digits and nothing else may surround them. A minus passes only
// when the value is zero, so "-000" gives 0 and "-5" gives no note. 18446744073709551615 is the
// largest 64-bit value; one more is refused rather than wrapped or clamped. The unquoted 42 fails
// because only text counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShimId,
    testing::Values(IdCase{"Plain", "\"42\"", 42}, IdCase{"Zero", "\"0\"", 0}, IdCase{"Plus", "\"+7\"", 7},
                    IdCase{"MinusZero", "\"-0\"", 0}, IdCase{"MinusZeros", "\"-000\"", 0},
                    IdCase{"Largest", "\"18446744073709551615\"", std::numeric_limits<std::uint64_t>::max()},
                    IdCase{"OneAboveLargest", "\"18446744073709551616\"", std::nullopt},
                    IdCase{"FarAboveLargest", "\"99999999999999999999999\"", std::nullopt},
                    IdCase{"Negative", "\"-5\"", std::nullopt}, IdCase{"Number", "42", std::nullopt},
                    IdCase{"Empty", "\"\"", std::nullopt}, IdCase{"SignAlone", "\"-\"", std::nullopt},
                    IdCase{"TrailingLetters", "\"42a\"", std::nullopt}, IdCase{"LeadingSpace", "\" 42\"", std::nullopt},
                    IdCase{"TrailingSpace", "\"42 \"", std::nullopt}, IdCase{"Fraction", "\"4.2\"", std::nullopt},
                    IdCase{"TwoSigns", "\"+-1\"", std::nullopt}, IdCase{"Null", "null", std::nullopt},
                    IdCase{"Boolean", "true", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct TypeCase {
    const char* name;
    std::string typeJSON;
    std::int64_t expected;
};

class ShimType : public testing::TestWithParam<TypeCase> {};

// Unlike a bad id, a bad type does not cost the note: it must exist in each row, with 0 standing
// in for whatever could not be read.
TEST_P(ShimType, TextReadAsSigned64ElseZero) {
    const auto note = shimNote("{\"id\":\"1\",\"type\":" + GetParam().typeJSON + "}", kPad, 7);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->type, GetParam().expected);
}

// The two values just outside the signed 64-bit range give 0, not the nearest limit. The unquoted
// 3 also gives 0, since a number is not text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShimType,
    testing::Values(TypeCase{"Text", "\"3\"", 3}, TypeCase{"Negative", "\"-3\"", -3},
                    TypeCase{"Smallest", "\"-9223372036854775808\"", std::numeric_limits<std::int64_t>::min()},
                    TypeCase{"Largest", "\"9223372036854775807\"", std::numeric_limits<std::int64_t>::max()},
                    TypeCase{"AboveLargest", "\"9223372036854775808\"", 0},
                    TypeCase{"BelowSmallest", "\"-9223372036854775809\"", 0}, TypeCase{"NotANumber", "\"x\"", 0},
                    TypeCase{"Number", "3", 0}, TypeCase{"ShimsZero", "0", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The id is the one key a message cannot do without. The hash is the view hash handed in by the
// caller, here 99, and does not come from the message.
TEST(ShimMessage, MissingKeysFallBackAndTheNoteIsMarkedShim) {
    const auto note = shimNote(R"({"id":"42"})", kPad, 99);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->workspaceID, "MAIL.EXAMPLE__ws");
    EXPECT_EQ(note->title, "Mail");
    EXPECT_EQ(note->tag, "");
    EXPECT_EQ(note->body, "");
    EXPECT_EQ(note->iconurl, "");
    EXPECT_EQ(note->origin, "");
    EXPECT_EQ(note->lang, "");
    EXPECT_EQ(note->dir, "");
    EXPECT_EQ(note->type, 0);
    EXPECT_EQ(note->hash, 99);
    EXPECT_FALSE(note->read);
    EXPECT_TRUE(note->shim);
}

// A key the note has no field for, such as "extra", does not get the message refused.
TEST(ShimMessage, TextKeysCopiedAndNonTextCountsAsMissing) {
    const auto note = shimNote(
        R"({"id":"5","title":"T","tag":"g","body":"B","iconurl":"https://i/x.png","type":0,"origin":"https://o",
            "lang":"de","dir":"rtl","extra":1})",
        kPad, 1);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->title, "T");
    EXPECT_EQ(note->tag, "g");
    EXPECT_EQ(note->body, "B");
    EXPECT_EQ(note->iconurl, "https://i/x.png");
    EXPECT_EQ(note->origin, "https://o");
    EXPECT_EQ(note->lang, "de");
    EXPECT_EQ(note->dir, "rtl");

    // Values of the wrong kind are treated like absent keys, so the numeric title gives way to the
    // pad's title instead of becoming "12".
    const auto numeric = shimNote(R"({"id":"5","title":12,"body":null,"tag":false})", kPad, 1);
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->title, "Mail");
    EXPECT_EQ(numeric->body, "");
    EXPECT_EQ(numeric->tag, "");
}

// The first three are valid JSON but not objects, so there is no id to look up; the last does not
// parse at all.
TEST(ShimMessage, BodyThatIsNoObjectIsDropped) {
    EXPECT_FALSE(shimNote("[\"42\"]", kPad, 1));
    EXPECT_FALSE(shimNote("\"42\"", kPad, 1));
    EXPECT_FALSE(shimNote("null", kPad, 1));
    EXPECT_FALSE(shimNote("{", kPad, 1));
}

} // namespace

// The title and the tag share one limit while the body has its own. The texts are plain ASCII, so
// here characters and bytes are the same and substr gives the exact cut.
TEST(ShimMessage, TitleTagAndBodyAreCutToWhatADesktopNotificationShows) {
    const std::string title(10000, 't'), body(10000, 'b');
    const auto note =
        shimNote(R"({"id":"5","title":")" + title + R"(","tag":")" + title + R"(","body":")" + body + "\"}", kPad, 1);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->title, title.substr(0, NotificationInfo::kMaxTitleCharacters));
    EXPECT_EQ(note->tag, title.substr(0, NotificationInfo::kMaxTitleCharacters));
    EXPECT_EQ(note->body, body.substr(0, NotificationInfo::kMaxBodyCharacters));
}

namespace {

// Unlike the JSON pieces in the id and type cases, these are plain texts; the test puts them into
// a JSON object itself, so they need no quotes or escapes.
struct FieldCase {
    const char* name;
    std::string lang;
    std::string dir;
    std::string expectedLang;
    std::string expectedDir;
};

// googletest finds this overload by argument-dependent lookup and shows the case by its name;
// without it, the parameter would be printed as the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class ShimLanguageAndDirection : public testing::TestWithParam<FieldCase> {};

// What the fields can mean is kept; the rest of a page's text goes, however long.
TEST_P(ShimLanguageAndDirection, KeepOnlyWhatTheFieldsCanMean) {
    const nlohmann::json message = {{"id", "5"}, {"lang", GetParam().lang}, {"dir", GetParam().dir}};
    const auto note = notificationFromShimMessage(message, kPad, 1);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->lang, GetParam().expectedLang);
    EXPECT_EQ(note->dir, GetParam().expectedDir);
}

// A single run of letters without a hyphen leaves no subtag boundary to cut at, so as a language
// nothing of it is kept.
const std::string kHuge(125000, 'x');

// Gives the first text followed by the given number of copies of the second. With "ab", "-ab" and
// 11 that is 2 + 11 * 3 = 35 characters, just the longest language tag kept; with 40000 it is
// 120002.
std::string repeated(const std::string& first, const std::string& then, int times) {
    std::string text = first;
    for (int i = 0; i < times; ++i)
        text += then;
    return text;
}

// "en_US" is dropped for its underscore and "RTL" for its capitals, each without touching the rest
// of the note. In the last row the tag has 37 characters: cutting at the last boundary within 35
// leaves it ending in "-ka-x", and then the lone "x" goes too, leaving "-ka" at the end.
INSTANTIATE_TEST_SUITE_P(
    Fields, ShimLanguageAndDirection,
    testing::Values(
        FieldCase{"Plain", "de", "rtl", "de", "rtl"}, FieldCase{"Auto", "zh-Hant-TW", "auto", "zh-Hant-TW", "auto"},
        FieldCase{"Empty", "", "", "", ""}, FieldCase{"NotATag", "en_US", "RTL", "", ""},
        FieldCase{"HugeTexts", kHuge, kHuge, "", ""},
        FieldCase{"HugeTagOfShortSubtags", repeated("ab", "-ab", 40000), "ltr", repeated("ab", "-ab", 11), "ltr"},
        // 35 characters is kept whole; one more loses its last subtag.
        FieldCase{"LongestKept", "en-Latn-US-x-aaaaaaaa-bbbbbbb-ccccc", "", "en-Latn-US-x-aaaaaaaa-bbbbbbb-ccccc", ""},
        FieldCase{"CutAtASubtag", "en-Latn-US-x-aaaaaaaa-bbbbbbbb-ccccc", "", "en-Latn-US-x-aaaaaaaa-bbbbbbbb", ""},
        // A single-character subtag means nothing without what followed it.
        FieldCase{"ASingletonLeftAtTheEndGoes", "de-DE-1901-u-co-phonebk-ka-x-abcdefgh", "",
                  "de-DE-1901-u-co-phonebk-ka", ""}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

} // namespace
