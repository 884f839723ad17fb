#pragma once
// One bound for addresses and texts that arrive from outside (other programs, D-Bus, pages) and for the text
// fields of the stored documents: past it, a text is refused, not cut, so nothing half-made is kept. A
// multi-megabyte address otherwise swells every save and every start.
#include <cstddef>
#include <string_view>

namespace tav::text_bound {

inline constexpr std::size_t kMaxBytes = 64 * 1024;

// True when the text is within the bound; otherwise logs one line naming `what` and the size, never the text.
bool fits(std::string_view text, std::string_view what);

} // namespace tav::text_bound
