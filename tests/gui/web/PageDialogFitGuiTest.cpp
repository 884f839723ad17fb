// A page's questions as the user meets them under Xvfb and openbox, built from what a page can hand over: one
// word of ten thousand characters, a message of many lines, a huge title and host. The dialog stays inside the
// screen, its buttons are drawn there and a click on the first one answers it.
#include "support/Drawing.hpp"
#include "support/DrawnLook.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "web/dialogs/GtkPageDialogs.hpp"
#include "web/dialogs/PageDialogContent.hpp"

#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <optional>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

// One set of texts to show. The name becomes part of the test's name and of the saved picture's
// file name, so it must be made of letters, digits or underscores, as GoogleTest demands.
struct FitCase {
    const char* name;
    PageDialogContent content;
};

// GoogleTest finds this by its name and argument type. Without it a failure would print the raw
// bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

// Four hundred short lines, numbered 0 to 399, test the height where the long words test the
// width.
std::string manyLines() {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "Line " + std::to_string(i) + " of what the page says.\n";
    return text;
}

// Walks the tree depth first in child order, so the front of the list is the first button of the
// dialog. It stops at a mapped button, whose inside holds only its label or picture. Hidden
// buttons are left out, so the count can be compared with the content's.
void collectButtons(Gtk::Widget& widget, std::vector<Gtk::Button*>& buttons) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&widget); button && button->get_mapped()) {
        buttons.push_back(button);
        return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            collectButtons(*child, buttons);
}

// The presenter hands back no dialog, so it is looked for among the program's toplevels. Null
// means that none is on the screen yet.
Gtk::MessageDialog* shownDialog() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window); dialog && dialog->get_mapped()) return dialog;
    return nullptr;
}

// Adds the widget's offset in its toplevel to the toplevel's place on the screen: offset 20,300 in
// a window at 100,50 gives 120,350. For the dialog itself the offset is 0. The toplevel must be
// realized.
PixelBox boxOf(Gtk::Widget& widget) {
    int x = 0, y = 0, ox = 0, oy = 0;
    widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
    widget.get_toplevel()->get_window()->get_origin(ox, oy);
    return {ox + x, oy + y, widget.get_allocated_width(), widget.get_allocated_height()};
}

// A box that touches the edge still fits: on a screen 1000 wide, x 900 with width 100 is inside
// and width 101 is not.
bool inside(const PixelBox& box, int screenWidth, int screenHeight) {
    return box.x >= 0 && box.y >= 0 && box.x + box.width <= screenWidth && box.y + box.height <= screenHeight;
}

class PageDialogFit : public testing::TestWithParam<FitCase> {};

TEST_P(PageDialogFit, StaysOnTheScreenWithItsButtonsDrawnAndAnswering) {
    GdkScreen* screen = gdk_screen_get_default();
    const int screenWidth = gdk_screen_get_width(screen), screenHeight = gdk_screen_get_height(screen);
    GtkPageDialogs dialogs;
    // Empty until a reply arrives, which keeps "no answer yet" apart from "answered no".
    std::optional<PageDialogPresenter::Reply> answered;
    dialogs.present(GetParam().content, {}, nullptr,
                    [&](const PageDialogPresenter::Reply& reply) { answered = reply; });

    Gtk::MessageDialog* dialog = nullptr;
    std::vector<Gtk::Button*> buttons;
    ASSERT_TRUE(runUntil(
        [&] {
            // The condition runs many times while the dialog is being built. Without clearing, the
            // buttons of earlier rounds would pile up and the count could never match.
            buttons.clear();
            if ((dialog = shownDialog())) collectButtons(*dialog, buttons);
            return dialog && buttons.size() == GetParam().content.buttons.size();
        },
        20))
        << "the dialog shows its buttons";
    // Pixels are read next, and before the first drawing there would be none of the dialog's.
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(dialog->gobj())));
    // Each button's title as drawn, where the window manager put the dialog.
    for (Gtk::Button* button : buttons)
        EXPECT_TRUE(runUntil([&] { return DrawnLook::grab(boxOf(*button)).ink(boxOf(*button)) >= 6; }, 10))
            << "the button is drawn; see "
            << DrawnLook::grab(boxOf(*dialog)).save(std::string("page-dialog-") + GetParam().name);

    // Measured once the buttons are drawn. The size is checked apart from the position, so a
    // failure tells a dialog that is too big from one that is merely misplaced.
    const PixelBox window = boxOf(*dialog);
    EXPECT_LE(window.width, screenWidth);
    EXPECT_LE(window.height, screenHeight);
    EXPECT_TRUE(inside(window, screenWidth, screenHeight))
        << window.x << "," << window.y << " " << window.width << "x" << window.height;
    for (Gtk::Button* button : buttons) {
        const PixelBox box = boxOf(*button);
        EXPECT_TRUE(inside(box, screenWidth, screenHeight)) << box.x << "," << box.y << " " << box.width;
    }

    // The first button answers yes.
    const PixelBox first = boxOf(*buttons.front());
    XTestDriver input;
    input.moveTo(first.x + first.width / 2, first.y + first.height / 2);
    // Lets GTK see the pointer arrive over the button before the press comes.
    runFor(0.1);
    input.click();
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 10)) << "the click reached the button";
    EXPECT_TRUE(answered->accepted);
}

// The long words have no space to break at, so they can only fit if they are broken or cut. The
// confirm case stretches the title as well, and the credentials case the title and the host. Only
// the prompt carries a default text. The closing lambda makes the case's name the last part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Texts, PageDialogFit,
    testing::Values(FitCase{"OneLongWord",
                            scriptDialogContent(PageDialogKind::alert, "Inbox", std::string(10000, 'W'), std::nullopt)},
                    FitCase{"AMegabyteWord", scriptDialogContent(PageDialogKind::confirm, std::string(100000, 'T'),
                                                                 std::string(1000000, 'W'), std::nullopt)},
                    FitCase{"ManyLines", scriptDialogContent(PageDialogKind::prompt, "Inbox", manyLines(), "draft")},
                    FitCase{"CredentialsForAHugeHost",
                            credentialDialogContent(std::string(5000, 'T'), std::string(5000, 'h'), false, "ann", "")}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
