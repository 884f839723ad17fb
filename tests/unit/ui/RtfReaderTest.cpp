// The help-text reader over small RTF documents: the text and style runs each gives, and the inputs it refuses.
#include "ui/panels/RtfReader.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// An RTF source and the plain UTF-8 text it must give; the name becomes part of the test's name.
struct TextCase {
    const char* name;
    std::string rtf;
    std::string text;
};

class RtfTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, ReadsTheText) {
    const auto read = RtfReader::read(GetParam().rtf);
    // Stops here when the reader refused the input, since the next line looks inside the optional.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTextTest,
    testing::Values(
        TextCase{"ParLineAndTab", R"({\rtf1 One\par Two\line Three\tab Four})", "One\nTwo\nThree\tFour"},
        TextCase{"TheSpaceAfterAWordIsItsDelimiter", R"({\rtf1 A\b  bold\b0 .})", "A bold."},
        TextCase{"EscapedSymbols", R"({\rtf1 \\ \{x\} a\~b})", "\\ {x} a\u00A0b"},
        TextCase{"Cp1252HexEscapes", R"({\rtf1 caf\'e9 \'80 \'93q\'94})", "caf\u00E9 \u20AC \u201Cq\u201D"},
        TextCase{"UnicodeSkipsItsFallback", R"({\rtf1 \u8984? Cmd})", "\u2318 Cmd"},
        TextCase{"UcSetsHowManyFallbacksGo", R"({\rtf1\uc2 \u8592 xyz})", "\u2190z"},
        TextCase{"NegativeUnicodeWraps", R"({\rtf1 \u-3913?})", "\uF0B7"},
        TextCase{"SurrogatePairsJoin", R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
        TextCase{"TablesPicturesAndStarDestinationsAreSkipped",
                 R"({\rtf1\ansi{\fonttbl{\f0 Helvetica;}}{\colortbl;\red0\green0\blue0;}{\*\expandedcolortbl;;})"
                 R"({\info{\title T}}{\pict\pngblip 89504e47}Text})",
                 "Text"},
        TextCase{"UnknownWordsAndColoursAreIgnored", R"({\rtf1\cf2\pard\qc\sa200 Hi\nosuchword  there})", "Hi there"},
        TextCase{"RawLineBreaksAreNoText", "{\\rtf1 a\r\nb\n}", "ab"},
        TextCase{"BackslashNewlineIsAParagraph", "{\\rtf1 a\\\nb}", "a\nb"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Closing a group brings back the style from before it, so bold, italic and underline end with
// their braces. \fs counts half points, so 28 gives size 14, and \plain drops back to the default
// 12.
TEST(RtfReader, StyleRunsFollowGroupsAndSwitches) {
    const auto read = RtfReader::read(R"({\rtf1\fs28 Title\par {\b Ctrl+N}\tab {\i\ul new} \ulnone plain\plain  end})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "Title\nCtrl+N\tnew plain end");
    struct Expected {
        std::string text;
        RtfStyle style;
    };
    const std::vector<Expected> expected = {
        {"Title\n", {false, false, false, 14}}, {"Ctrl+N", {true, false, false, 14}},
        {"\t", {false, false, false, 14}},      {"new", {false, true, true, 14}},
        {" plain", {false, false, false, 14}},  {" end", {false, false, false, 12}},
    };
    // The counts must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(read->runs.size(), expected.size());
    // The text is ASCII here, so character offsets are byte offsets.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RtfRun& run = read->runs[i];
        EXPECT_EQ(read->text.substr(run.start, run.length), expected[i].text) << i;
        EXPECT_EQ(run.style, expected[i].style) << i;
    }
}

// In "café x" the x is character 5, but byte 6, because the accented letter takes two bytes in
// UTF-8. The run must start at 5.
TEST(RtfReader, OffsetsCountCharactersNotBytes) {
    const auto read = RtfReader::read(R"({\rtf1 caf\'e9 {\b x}})");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->runs.size(), 2u);
    EXPECT_EQ(read->runs[1].start, 5u);
    EXPECT_EQ(read->runs[1].length, 1u);
}

// The first three inputs lack the RTF header, leave a group open and close one group too many.
TEST(RtfReader, RefusesWhatIsNoSoundDocument) {
    EXPECT_FALSE(RtfReader::read("plain text"));
    EXPECT_FALSE(RtfReader::read(R"({\rtf1 open)"));
    EXPECT_FALSE(RtfReader::read(R"({\rtf1 x}})"));
    std::string deep = R"({\rtf1 )";
    for (int i = 0; i < RtfReader::maxGroupDepth + 1; ++i)
        deep += "{";
    EXPECT_FALSE(RtfReader::read(deep)) << "nesting is bounded";
    // The body alone has the largest allowed size, so the header and braces push it over. The
    // document is otherwise well formed, so only its size can get it refused.
    std::string large = R"({\rtf1 )" + std::string(RtfReader::maxInputSize, 'a') + "}";
    EXPECT_FALSE(RtfReader::read(large)) << "size is bounded";
}

} // namespace
