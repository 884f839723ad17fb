#pragma once
// A window as the user sees it, for GUI tests that look rather than ask: the screen's pixels read back from
// the X server (device pixels, so a doubled screen is seen at its full resolution), written as PNG files
// under the build folder so a failure can be looked at, and the questions a person answers by looking.
#include "support/Screenshot.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tav::test {

// What every window is checked in: the light and the dark look, at scale 1 and 2.
struct Look {
    const char* name;
    bool dark;
    int scale;
};

inline void PrintTo(const Look& look, std::ostream* out) { *out << look.name; }

inline auto everyLook() {
    return testing::Values(Look{"light-1x", false, 1}, Look{"dark-1x", true, 1}, Look{"light-2x", false, 2},
                           Look{"dark-2x", true, 2});
}

inline std::string lookCaseName(const testing::TestParamInfo<Look>& info) {
    std::string name = info.param.name;
    std::erase(name, '-');
    return name;
}

// A rectangle of the screen in device pixels, root coordinates.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

class DrawnLook {
  public:
    // The screen's pixels inside `box`; empty when they could not be read.
    static DrawnLook grab(const PixelBox& box);

    bool empty() const { return pixels_.empty(); }
    const PixelBox& box() const { return box_; }
    Rgb at(int rootX, int rootY) const;

    // Writes the pixels to "<screenshotFolder>/<name>.png"; the path, or "" when it failed.
    std::string save(const std::string& name) const;

    // Pixels of `part` that stand out from the part's most common colour: a title or an image drawn there.
    int ink(const PixelBox& part, int tolerance = 80) const;
    // Pixels of `part` that differ between this look and another grab of the same box.
    int differing(const DrawnLook& other, const PixelBox& part, int tolerance = 80) const;
    // Pixels of `part` that are not `colour`.
    int notColour(const PixelBox& part, Rgb colour, int tolerance = 24) const;
    // Pixels of `part` halfway between its two most common colours: the blur of an image scaled up.
    int midtones(const PixelBox& part, int tolerance = 60) const;
    // Rows of `part` that hold ink: how tall what is drawn there is.
    int inkRows(const PixelBox& part, int tolerance = 80) const;
    // Columns of `part` from its first one holding ink to its last: how wide what is drawn there is.
    int inkWidth(const PixelBox& part, int tolerance = 80) const;
    // Runs of at least `minRows` rows of `part` that hold ink: the lines of text of a menu, its separators
    // left out by their height.
    int inkBands(const PixelBox& part, int minRows, int tolerance = 80) const;
    // How legible the ink of `part` is on its most common colour: the contrast ratio (1 to 21, as the web's
    // accessibility rules reckon it) that at least `atLeast` of its ink pixels reach.
    double inkContrast(const PixelBox& part, int atLeast) const;
    // Pixels of the window's box that lie outside its corners rounded by `radius` (device pixels) and are not
    // the desktop's colour: whatever is drawn outside the window's shape. The arc's own anti-aliased edge is
    // left to the window. Only the corners that lie over the bare desktop are looked at (all unless said).
    enum Corner { topLeft = 1, topRight = 2, bottomLeft = 4, bottomRight = 8, allCorners = 15 };
    int outsideRoundedCorners(const PixelBox& window, int radius, Rgb desktop, int corners = allCorners) const;

  private:
    Rgb mostCommon(const PixelBox& part) const;
    std::vector<bool> inkedRows(const PixelBox& part, int tolerance) const;

    PixelBox box_;
    std::vector<Rgb> pixels_;
};

// The box of the viewable top-level window with that title (_NET_WM_NAME), inside the window manager's frame;
// none while there is none.
std::optional<PixelBox> windowBox(const std::string& title);

// "screenshots" in the folder of the test executable (the build folder), made on first use.
std::string screenshotFolder();
// Paints the root window one colour, so whatever a window draws outside its shape stands out.
void paintDesktop(Rgb colour);

} // namespace tav::test
