#pragma once
// Reads the small part of RTF that the program's own help texts use: paragraphs, line breaks, tabs, bold,
// italic, underline and font sizes, with cp1252 and Unicode escapes. Font and colour tables, pictures,
// objects and "\*" destinations are skipped; unknown control words are ignored. Offsets count characters
// (code points), as text buffers do.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct RtfStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double fontSize = 12; // points

    bool operator==(const RtfStyle&) const = default;
};

struct RtfRun {
    std::size_t start = 0;
    std::size_t length = 0;
    RtfStyle style;
};

struct RtfText {
    std::string text; // UTF-8
    std::vector<RtfRun> runs;
};

class RtfReader {
  public:
    static constexpr std::size_t maxInputSize = 1 << 20;
    static constexpr int maxGroupDepth = 64;

    // None for input that is no RTF, too large, nested too deep or has unbalanced groups.
    static std::optional<RtfText> read(std::string_view rtf);
};

} // namespace tav
