#pragma once
// The one way bytes from outside (stored documents, downloads, pages) become JSON: nesting is bounded, so a
// document nested a million levels deep is refused at its first level too many instead of being built and
// walked for seconds.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace tav::bounded_json {

// Far deeper than any document the program writes or reads (the deepest hold four levels).
inline constexpr std::size_t kMaxDepth = 64;

// Discarded (`is_discarded()`) when the text is no JSON or nests deeper than `maxDepth` arrays and objects.
nlohmann::json parse(std::string_view text, std::size_t maxDepth = kMaxDepth) noexcept;

// Of a text that may be damaged: every value read before the first fault, the arrays and objects still open
// there holding what they held (a key whose value was not read holds null); a value nested past the bound is not
// built but reads as null, and the reading goes on after it. Discarded when nothing was read. `faultAt`, when
// given, gets the offset just past the first fault, or the text's size when there was none.
nlohmann::json readablePart(std::string_view text, std::size_t* faultAt = nullptr,
                            std::size_t maxDepth = kMaxDepth) noexcept;

} // namespace tav::bounded_json
