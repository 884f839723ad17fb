#pragma once
// One bound for addresses and texts that arrive from outside (other programs, D-Bus, pages) and for the text
// fields of the stored documents: past it, a text is refused, not cut, so nothing half-made is kept. A
// multi-megabyte address otherwise swells every save and every start.
#include <cstddef>
#include <string>
#include <string_view>

namespace tav::text_bound {

inline constexpr std::size_t kMaxBytes = 64 * 1024;

// True when the text is within the bound; otherwise logs a line naming `what` and the size, never the text
// (repeated ones counted, see RepeatedLines).
bool fits(std::string_view text, std::string_view what);

// At most `maxCharacters` characters of the text, cut before a character's first byte so no UTF-8 sequence
// is split. For texts shown to the user, where a long one is better cut than lost.
std::string cut(std::string_view text, std::size_t maxCharacters);

// What a label, tooltip, menu or title shows of a page's address or title: a few lines at most.
inline constexpr std::size_t kShownCharacters = 200;

// The text as such a place shows it: valid UTF-8 and at most `maxCharacters` characters, cut at the end with
// an ellipsis, so an address keeps its scheme and host. Only the first bytes are read: a page can set a
// multi-megabyte address or title, and laying that out blocks the main loop for minutes.
std::string shown(std::string_view text, std::size_t maxCharacters = kShownCharacters);

} // namespace tav::text_bound
