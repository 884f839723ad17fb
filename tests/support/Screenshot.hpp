#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav::test {

// The whole root window as a person would see it, written to a PNG file; false when it failed.
bool saveScreenshot(const std::string& pngPath);

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};
// One pixel of the root window, in root coordinates.
Rgb screenPixel(int x, int y);
// A rectangle of the root window, row by row; empty when it failed.
std::vector<Rgb> screenArea(int x, int y, int width, int height);
// How many pixels of the whole root window match.
int countScreenPixels(const std::function<bool(const Rgb&)>& match);
// How many pixels of a rectangle of the root window (root coordinates) match.
int countScreenPixels(int x, int y, int width, int height, const std::function<bool(const Rgb&)>& match);
// The centre of the box around every matching pixel of the root window; none when no pixel matches.
std::optional<std::pair<int, int>> findScreenPixels(const std::function<bool(const Rgb&)>& match);

} // namespace tav::test
