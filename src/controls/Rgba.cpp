#include "controls/Rgba.hpp"

#include <charconv>
#include <cstdint>

namespace tav {

std::optional<Rgba> colorFromHex(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Every character must be a hex digit: a partial read would give a wrong colour, not none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    auto byte = [value](int shift) { return double((value >> shift) & 0xff) / 255.0; };
    if (text.size() == 8) return Rgba{byte(24), byte(16), byte(8), byte(0)};
    return Rgba{byte(16), byte(8), byte(0), 1.0};
}

} // namespace tav
