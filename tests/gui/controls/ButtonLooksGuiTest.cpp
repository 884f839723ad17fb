// Flat buttons in a window under Xvfb and openbox, looked at on the screen: a title set without a font is
// drawn, an image sized to fit is laid out again once the button has its size, and images are drawn from
// pixels of the screen's scale factor, so a doubled screen shows them sharp.
#include "controls/buttons/FlatButton.hpp"
#include "platform/Resources.hpp"
#include "support/Drawing.hpp"
#include "support/DrawnLook.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

using namespace tav;
using namespace tav::test;

namespace {

// Puts one button in an undecorated window, waits until it is mapped and drawn, and judges the
// pixels grabbed from the screen. The display's scale is set before the window is shown, and the
// widget's box is turned from points into device pixels by that same scale. The tests set up a
// button, pass it to show(), then compare the grab with the frames the button reports in points.
// ImagePixels stands apart: it asks an image for its surfaces and needs no window.
class ButtonLooks : public testing::TestWithParam<int> {
  protected:
    Gtk::Window window;
    Gtk::Box box{Gtk::ORIENTATION_HORIZONTAL, 0};

    int scale() const { return GetParam(); }

    void SetUp() override {
        // The scale belongs to the whole display, not to this window, so it is set at 1 too: a
        // case at 2 run earlier in the same process would otherwise leave its scale behind.
        gdk_x11_display_set_window_scale(gdk_display_get_default(), GetParam());
        window.set_decorated(false);
        window.move(100, 100);
        box.set_border_width(10);
        window.add(box);
    }

    // Checks with EXPECT, since ASSERT cannot be used in a function that returns a value; after a
    // timeout the grab is still made. The scale in the saved name, as in "image-scale-2x", keeps
    // the two runs apart.
    DrawnLook show(FlatButton& button, const std::string& name) {
        box.pack_start(button, Gtk::PACK_SHRINK);
        window.show_all();
        EXPECT_TRUE(runUntil([&] { return button.get_mapped(); }, 10));
        EXPECT_TRUE(waitForDrawing(GTK_WIDGET(button.gobj())));
        DrawnLook look = DrawnLook::grab(boxOf(button));
        look.save(name + "-" + std::to_string(scale()) + "x");
        return look;
    }

    // A widget without a window of its own shares its parent's, so its allocation is added to that
    // window's origin; one with its own window already starts at the origin. At scale 2 a 90 by 28
    // button gives a box of 180 by 56 pixels.
    PixelBox boxOf(Gtk::Widget& widget) {
        int x = 0, y = 0;
        widget.get_window()->get_origin(x, y);
        const Gtk::Allocation a = widget.get_allocation();
        if (!widget.get_has_window()) {
            x += a.get_x();
            y += a.get_y();
        }
        return {x * scale(), y * scale(), a.get_width() * scale(), a.get_height() * scale()};
    }
};

TEST_P(ButtonLooks, ATitleSetWithoutAFontIsDrawnInTheInterfaceFont) {
    FlatButton button;
    button.set_size_request(90, 28);
    button.setButtonColor({1, 1, 1, 1});
    button.setTextColor({0, 0, 0, 1});
    button.setTitle("Save");
    const DrawnLook look = show(button, "title-without-font");
    // Ink is an area, so the threshold grows with the square of the scale: 30 pixels at 1, 120 at
    // 2.
    EXPECT_GE(look.ink(look.box()), 30 * scale() * scale()) << "the title leaves ink in the button";
    const Rect title = button.titleFrame();
    EXPECT_GT(title.width, 20);
    EXPECT_NEAR(title.height, 16, 4) << "measured in the interface font at the size of a button's title";
}

TEST_P(ButtonLooks, AnImageSizedToFitIsLaidOutAgainOnceTheButtonHasItsSize) {
    FlatButton button; // no frame: the box gives it its size
    button.set_size_request(28, 28);
    button.setImage(Image::fromFile(resources::path("images/GoLeftTemplate.png")));
    button.setIconShouldResize(true);
    button.setIconInset(6);
    button.setIconColor(Rgba{0, 0, 0, 1});
    button.setButtonColor({1, 1, 1, 1});
    const DrawnLook look = show(button, "image-sized-to-fit");
    // The 28 point button less an inset of 6 on both sides leaves 16.
    EXPECT_NEAR(button.iconFrame().width, 16, 0.5);
    EXPECT_NEAR(button.iconFrame().height, 16, 0.5);
    EXPECT_GE(look.ink(look.box()), 20 * scale() * scale()) << "the image is drawn at its size";
}

TEST_P(ButtonLooks, ImagesAreDrawnSharpOnADoubledScreen) {
    // Squares of two points: drawn for the screen's scale, each edge falls between device pixels.
    auto checks = Image::drawn({16, 16}, [](const Cairo::RefPtr<Cairo::Context>& cr) {
        cr->set_source_rgb(0, 0, 0);
        // Rows start at x 0 and 2 in turn, four squares to a row: 8 rows of 4 squares of 4 square
        // points make 128, half of the image.
        for (int y = 0; y < 16; y += 2)
            for (int x = (y / 2) % 2 * 2; x < 16; x += 4)
                cr->rectangle(x, y, 2, 2);
        cr->fill();
    });
    ASSERT_TRUE(checks);
    FlatButton button(Rect{0, 0, 32, 32});
    button.setButtonColor({1, 1, 1, 1});
    button.setImage(checks);
    const DrawnLook look = show(button, "image-scale");
    const Rect icon = button.iconFrame();
    const PixelBox b = look.box();
    // The icon's frame is relative to the button and in points, so it is scaled and moved to the
    // button's corner before it can select pixels of the grab.
    const PixelBox iconBox{b.x + int(icon.x) * scale(), b.y + int(icon.y) * scale(), int(icon.width) * scale(),
                           int(icon.height) * scale()};
    EXPECT_GE(look.ink(iconBox), 100 * scale() * scale());
    // Black squares on a white button leave no grey unless the image was stretched or smoothed.
    EXPECT_LE(look.midtones(iconBox), 4) << "no blur between the squares";
}

TEST(ImagePixels, AFileWithAnSvgTwinIsDrawnAgainForADoubledScreen) {
    const auto image = Image::fromFile(resources::path("images/GoLeftTemplate.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->surfaceForScale(1)->get_width(), 32);
    EXPECT_EQ(image->surfaceForScale(2)->get_width(), 64);
    EXPECT_EQ(image->surfaceForScale(2)->get_height(), 64);
    EXPECT_EQ(image->size().width, 32) << "the size in points stays";
}

// Runs the ButtonLooks tests at scale 1 and at 2, with names ending in Scale1 and Scale2.
INSTANTIATE_TEST_SUITE_P(Scales, ButtonLooks, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });

} // namespace
