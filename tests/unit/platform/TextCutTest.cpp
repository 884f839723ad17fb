// Cutting page texts to what a desktop notification shows: a table of texts against the characters kept.
#include "platform/TextBound.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tav;

namespace {

struct CutCase {
    const char* name;
    std::string text;
    std::size_t maxCharacters;
    std::string kept;
};

class TextCut : public testing::TestWithParam<CutCase> {};

TEST_P(TextCut, KeepsWholeCharactersUpToTheBound) {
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

TEST(TextCutSize, AMultiMegabyteTextKeepsOnlyTheBound) {
    const std::string huge(10 * 1024 * 1024, 'x');
    EXPECT_EQ(text_bound::cut(huge, 256).size(), 256u);
}

} // namespace
