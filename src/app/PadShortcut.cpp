/*
 * Turns a key event into a pad shortcut by testing digits, then the table, then the arrows; the
 * first match wins. Digits and table rows want exactly their modifiers, while arrows accept extra
 * ones.
 */
#include "app/PadShortcut.hpp"

#include <array>
#include <string_view>

namespace tav {

namespace {

using Kind = PadShortcut::Kind;

// The position gives the workspace number: "three" is at index 2 and yields 3.
constexpr std::array<std::string_view, 9> kDigits = {"one", "two",   "three", "four", "five",
                                                     "six", "seven", "eight", "nine"};

struct Row {
    std::uint32_t modifiers;
    std::string_view key;
    Kind kind;
};

constexpr std::uint32_t kCommand = keyflag::command;
constexpr std::uint32_t kShift = keyflag::shift;
constexpr std::uint32_t kControl = keyflag::control;

// Tried in this order; the digits come first.
constexpr std::array kRows = {
    Row{kCommand, "n", Kind::indexPage},
    Row{kCommand, "grave", Kind::nextWorkspace},
    Row{kCommand | kShift, "leftBracket", Kind::previousWorkspace},
    Row{kCommand | kShift, "rightBracket", Kind::nextWorkspace},
    Row{kCommand | kShift, "grave", Kind::previousWorkspace},
    Row{kControl, "tab", Kind::nextWorkspace},
    Row{kControl | kShift, "tab", Kind::previousWorkspace},
};

} // namespace

PadShortcut padShortcut(const PadKeyEvent& event) {
    // Drops flags outside the counted set first, so they cannot spoil the exact comparisons below.
    const std::uint32_t modifiers = event.modifiers & keyflag::counted;
    if (modifiers == kCommand)
        for (std::size_t i = 0; i < kDigits.size(); ++i)
            if (event.keyName == kDigits[i]) return {Kind::workspaceNumber, int(i) + 1};
    for (const auto& row : kRows)
        if (modifiers == row.modifiers && event.keyName == row.key) return {row.kind};
    // The arrows carry the numeric-pad and function flags; further modifiers do not matter.
    constexpr std::uint32_t arrow = kCommand | keyflag::numericPad | keyflag::function;
    // Tests that all three bits are present, so Shift held as well still matches. The counted mask
    // has to include these bits, or no arrow could get here.
    if ((modifiers & arrow) == arrow) {
        if (event.keyName == "rightArrow") return {Kind::moveRight};
        if (event.keyName == "leftArrow") return {Kind::moveLeft};
    }
    // A default-built result stands for no match.
    return {};
}

} // namespace tav
