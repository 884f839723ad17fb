// Cutting page texts to what a desktop notification shows, and addresses and titles to what a label shows: tables
// of texts against what is kept.
#include "platform/TextBound.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

using namespace tav;

namespace {

// One row: text is cut to maxCharacters and must equal kept byte for byte, so half a character
// left at the end shows up as a mismatch.
struct CutCase {
    const char* name;
    std::string text;
    std::size_t maxCharacters;
    std::string kept;
};

class TextCut : public testing::TestWithParam<CutCase> {};

TEST_P(TextCut, KeepsWholeCharactersUpToTheBound) {
    // The bound counts characters, not bytes: "éééé" cut at 3 keeps six bytes, and "aé€" stays
    // whole at 3 although it too takes six.
    EXPECT_EQ(text_bound::cut(GetParam().text, GetParam().maxCharacters), GetParam().kept);
}

// "é" is two bytes, "€" three, "😀" four.
INSTANTIATE_TEST_SUITE_P(Cases, TextCut,
                         testing::Values(CutCase{"Shorter", "abc", 5, "abc"}, CutCase{"Exactly", "abcde", 5, "abcde"},
                                         CutCase{"Longer", "abcdef", 5, "abcde"}, CutCase{"Empty", "", 3, ""},
                                         CutCase{"TwoByteCharactersCountOnce", "éééé", 3, "ééé"},
                                         CutCase{"WithinBytesButNotCharacters", "aé€", 3, "aé€"},
                                         CutCase{"NeverInsideAThreeByteCharacter", "ab€€", 3, "ab€"},
                                         CutCase{"NeverInsideAFourByteCharacter", "😀😀😀", 2, "😀😀"},
                                         CutCase{"ZeroKeepsNothing", "abc", 0, ""},
                                         // Stray continuation bytes stay with the character before them.
                                         CutCase{"StrayContinuationBytes",
                                                 "a\x80\x80"
                                                 "bc",
                                                 2,
                                                 "a\x80\x80"
                                                 "b"}),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// Each x is one byte, so here the size in bytes equals the number of characters kept.
TEST(TextCutSize, AMultiMegabyteTextKeepsOnlyTheBound) {
    const std::string huge(10 * 1024 * 1024, 'x');
    EXPECT_EQ(text_bound::cut(huge, 256).size(), 256u);
}

// Like CutCase, but for shown(), whose result also replaces invalid bytes and ends in an ellipsis
// when something was cut off.
struct ShownCase {
    const char* name;
    std::string text;
    std::size_t maxCharacters;
    std::string shown;
};

class TextShown : public testing::TestWithParam<ShownCase> {};

TEST_P(TextShown, IsValidAndCutWithAnEllipsis) {
    const std::string shown = text_bound::shown(GetParam().text, GetParam().maxCharacters);
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_TRUE(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr));
    // The ellipsis counts towards the bound: "abcdef" at 5 keeps four letters and gives the fifth
    // place to the mark.
    EXPECT_LE(g_utf8_strlen(shown.data(), static_cast<gssize>(shown.size())), GetParam().maxCharacters);
}

// The part before the run of a's is 33 characters long. At a bound of 40 that leaves six a's and
// the ellipsis, so scheme and host stay readable.
const std::string longPath = "https://chat.example.org/channel/" + std::string(2000, 'a');

// The invalid rows show that replacement decides the count. Seven x and the two bytes of an
// unfinished "€" make nine characters, one past the bound of 8, so seven x and the ellipsis
// remain. Counted as one character, the two bytes would have fitted uncut.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextShown,
    testing::Values(ShownCase{"Shorter", "https://a.example/b", 200, "https://a.example/b"},
                    ShownCase{"Exactly", "abcde", 5, "abcde"}, ShownCase{"OneOver", "abcdef", 5, "abcd…"},
                    ShownCase{"Empty", "", 5, ""}, ShownCase{"ZeroShowsNothing", "abc", 0, ""},
                    ShownCase{"SchemeAndHostStay", longPath, 40, "https://chat.example.org/channel/aaaaaa…"},
                    ShownCase{"NeverInsideACharacter", "ab€€€€", 4, "ab€…"},
                    ShownCase{"FourByteCharactersCountOnce", "😀😀😀😀😀", 3, "😀😀…"},
                    // Bytes that are not UTF-8 are shown replaced, each one a character of its own.
                    ShownCase{"InvalidBytesReplaced",
                              "a\xff"
                              "b",
                              5,
                              "a\uFFFD"
                              "b"},
                    ShownCase{"StrayContinuationBytesCount", "a" + std::string(50, '\x80'), 4, "a\uFFFD\uFFFD…"},
                    ShownCase{"CutAcrossAnUnfinishedCharacter", std::string(7, 'x') + "\xE2\x82", 8, "xxxxxxx…"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// No bound is passed, so this also ties the default one to kShownCharacters.
TEST(TextShownSize, AMultiMegabyteAddressShowsOnlyTheBound) {
    const std::string huge = "https://a.example/#" + std::string(3 * 1024 * 1024, 'x');
    const std::string shown = text_bound::shown(huge);
    // Counted in characters because the ellipsis alone is three bytes. Equality, not an upper
    // limit, makes sure the text is not cut shorter than it has to be.
    EXPECT_EQ(g_utf8_strlen(shown.data(), static_cast<gssize>(shown.size())), text_bound::kShownCharacters);
    EXPECT_TRUE(shown.starts_with("https://a.example/#xx"));
    EXPECT_TRUE(shown.ends_with("…"));
}

} // namespace
