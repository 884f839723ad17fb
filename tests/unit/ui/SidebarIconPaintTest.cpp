// What one sidebar icon paints, read back from an image surface: badge colour, the active bar, a faded image.
#include "ui/sidebar/SidebarIconView.hpp"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

using namespace tav;

namespace {

// Pixbuf wrappers need the C++ bindings set up; no display is involved.
const bool bindingsReady = [] {
    Gtk::Main::init_gtkmm_internals();
    return true;
}();

struct Pixel {
    int r, g, b, a;
};

Pixel at(const Cairo::RefPtr<Cairo::ImageSurface>& s, int x, int y) {
    s->flush();
    const unsigned char* p = s->get_data() + y * s->get_stride() + x * 4;
    // Premultiplied BGRA in memory on little-endian machines; these checks use opaque or known alphas.
    return {p[2], p[1], p[0], p[3]};
}

Cairo::RefPtr<Cairo::ImageSurface> paint(const SidebarIconDrawModel& m) {
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 30, 30);
    auto cr = Cairo::Context::create(surface);
    paintSidebarIcon(cr, m);
    return surface;
}

SidebarIconDrawModel model() {
    SidebarIconDrawModel m;
    m.size = {30, 30};
    m.iconInset = 6;
    m.metrics = sidebar::iconMetrics(30);
    auto image = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 16, 16);
    image->fill(0x0000ffff);
    m.icon = image;
    return m;
}

TEST(SidebarIconPaint, BadgeDotSitsBottomRightInItsColour) {
    auto m = model();
    m.badge = sidebar::BadgeColor::orange;
    // Badge (y up) x 21, y 4.5, size 6: centre (24, 7.5), which is row 22.5 from the top.
    auto px = at(paint(m), 24, 22);
    EXPECT_EQ(px.a, 255);
    EXPECT_NEAR(px.r, 0xfa, 2);
    EXPECT_NEAR(px.g, 0xb6, 2);
    EXPECT_NEAR(px.b, 0x3b, 2);
    m.badge = sidebar::BadgeColor::none;
    EXPECT_EQ(at(paint(m), 24, 22).a, 0);
}

TEST(SidebarIconPaint, HighlighterOnlyWhileActive) {
    auto m = model();
    EXPECT_EQ(at(paint(m), 1, 15).a, 0);
    m.active = true;
    const auto light = at(paint(m), 1, 15);
    EXPECT_NEAR(light.a, 140, 2); // alpha 0.55
    m.dark = true;
    const auto dark = at(paint(m), 1, 15);
    EXPECT_GT(dark.r, light.r);
}

TEST(SidebarIconPaint, AnOffloadedWorkspaceFadesItsImageButNotItsBadge) {
    auto m = model();
    m.badge = sidebar::BadgeColor::red;
    m.iconOpacity = 0.3;
    const auto s = paint(m);
    EXPECT_NEAR(at(s, 15, 15).a, 77, 2);
    EXPECT_EQ(at(s, 24, 22).a, 255);
    // The image fills the inset square only.
    EXPECT_EQ(at(s, 3, 15).a, 0);
}

TEST(SidebarIconPaint, MenuBackgroundCoversTheIcon) {
    auto m = model();
    m.icon.reset();
    m.menuShown = true;
    const auto px = at(paint(m), 2, 2);
    EXPECT_NEAR(px.a, 128, 2);
}

} // namespace
