// A page's questions as the user meets them under Xvfb and openbox, built from what a page can hand over: one
// word of ten thousand characters, a message of many lines, a huge title and host. The dialog stays inside the
// screen, its buttons are drawn there and a click on the first one answers it; its message is drawn as wide as
// the text, up to a readable line, in the light look and the dark. A question asked while its window is out of
// sight waits for the window and stands over it, or goes with the window's closing. Each question shows an icon:
// its workspace's where it brings one, else the application's.
#include "support/Drawing.hpp"
#include "support/DrawnLook.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "web/dialogs/GtkPageDialogs.hpp"
#include "web/dialogs/PageDialogContent.hpp"

#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include <algorithm>

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;
using testing::Combine;
using testing::Values;

namespace {

// The content is built once for the suite; the test also takes from it how many buttons to wait
// for.
struct FitCase {
    const char* name;
    PageDialogContent content;
};

// Lets the test framework print a case by its name rather than as raw bytes.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

std::string manyLines() {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "Line " + std::to_string(i) + " of what the page says.\n";
    return text;
}

// Walks the widgets depth first and keeps their order, so the front entry is the first button
// found in the dialog. A mapped button is not searched further, and hidden ones are left out.
void collectButtons(Gtk::Widget& widget, std::vector<Gtk::Button*>& buttons) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&widget); button && button->get_mapped()) {
        buttons.push_back(button);
        return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            collectButtons(*child, buttons);
}

// Returns the first message dialog on show, or null. It cannot tell two apart, so a test may have
// just one open. The dialog is not the caller's to delete.
Gtk::MessageDialog* shownDialog() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window); dialog && dialog->get_mapped()) return dialog;
    return nullptr;
}

// Adds the widget's place in its toplevel to the toplevel's origin on the screen: a button at
// 20,200 in a window at 100,50 is at 120,250. The toplevel must be realized, as its origin comes
// from its GDK window.
PixelBox boxOf(Gtk::Widget& widget) {
    int x = 0, y = 0, ox = 0, oy = 0;
    widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
    widget.get_toplevel()->get_window()->get_origin(ox, oy);
    return {ox + x, oy + y, widget.get_allocated_width(), widget.get_allocated_height()};
}

// A box may touch the far edges: one at 1000 that is 280 wide still fits a screen of 1280.
bool inside(const PixelBox& box, int screenWidth, int screenHeight) {
    return box.x >= 0 && box.y >= 0 && box.x + box.width <= screenWidth && box.y + box.height <= screenHeight;
}

class PageDialogFit : public testing::TestWithParam<FitCase> {};

// Takes an oversized question through its whole life: wait for the buttons, check that they are
// painted, check that dialog and buttons lie on the screen, then press the first with the real
// pointer.
TEST_P(PageDialogFit, StaysOnTheScreenWithItsButtonsDrawnAndAnswering) {
    GdkScreen* screen = gdk_screen_get_default();
    const int screenWidth = gdk_screen_get_width(screen), screenHeight = gdk_screen_get_height(screen);
    // The empty argument means no application icon; PageDialogIcon covers the icons.
    GtkPageDialogs dialogs{{}};
    std::optional<PageDialogPresenter::Reply> answered;
    dialogs.present(GetParam().content, {}, nullptr,
                    [&](const PageDialogPresenter::Reply& reply) { answered = reply; });

    Gtk::MessageDialog* dialog = nullptr;
    std::vector<Gtk::Button*> buttons;
    ASSERT_TRUE(runUntil(
        [&] {
            // Emptied on each poll, or the buttons found in an earlier round would be counted
            // again.
            buttons.clear();
            if ((dialog = shownDialog())) collectButtons(*dialog, buttons);
            return dialog && buttons.size() == GetParam().content.buttons.size();
        },
        20))
        << "the dialog shows its buttons";
    // A mapped widget may not be painted yet, and the checks below read pixels.
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(dialog->gobj())));
    // Each button's title as drawn, where the window manager put the dialog.
    for (Gtk::Button* button : buttons)
        EXPECT_TRUE(runUntil([&] { return DrawnLook::grab(boxOf(*button)).ink(boxOf(*button)) >= 6; }, 10))
            << "the button is drawn; see "
            << DrawnLook::grab(boxOf(*dialog)).save(std::string("page-dialog-") + GetParam().name);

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
    // Aims at the middle of the button. The short run afterwards lets GTK see the pointer arrive
    // before it is pressed.
    input.moveTo(first.x + first.width / 2, first.y + first.height / 2);
    runFor(0.1);
    input.click();
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 10)) << "the click reached the button";
    EXPECT_TRUE(answered->accepted);
}

// Each case strains another measure: a word with no place to break, a title of 100,000 characters
// over a message of a million, a height of 400 lines beside a text entry, and a huge host in the
// sign-in form.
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

// oneLine marks a message short enough that it must not wrap; the others leave it false.
struct ReadingCase {
    const char* name;
    std::string message;
    bool oneLine = false;
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

// Finds the label by its complete text, so a message that was shortened or altered gives null and
// fails the test. The search is depth first and stops at the first match.
Gtk::Label* labelShowing(Gtk::Widget& widget, const std::string& text) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_text() == text) return label;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::Label* found = labelShowing(*child, text)) return found;
    return nullptr;
}

// Boxes that do not meet give a size of zero rather than a negative one: spans 0 to 10 and 20 to
// 25 start at 20 with a width of max(0, 10 - 20) = 0.
PixelBox overlap(const PixelBox& a, const PixelBox& b) {
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(0, std::min(a.x + a.width, b.x + b.width) - x),
            std::max(0, std::min(a.y + a.height, b.y + b.height) - y)};
}

// The width of a line the label wraps at, measured as the toolkit measures a label's width in characters.
int lineWidthOf(Gtk::Label& label) {
    // Pango measures in units of 1/PANGO_SCALE pixel, and the division comes last so that rounding
    // happens once. With 7168 units a character and 60 characters, 430080 / 1024 gives 420 px. The
    // label must have a maximum width in characters set; unset, it reports -1.
    const Glib::RefPtr<Pango::Context> context = label.get_pango_context();
    const Pango::FontMetrics metrics = context->get_metrics(context->get_font_description(), context->get_language());
    return std::max(metrics.get_approximate_char_width(), metrics.get_approximate_digit_width()) *
           label.get_max_width_chars() / PANGO_SCALE;
}

class PageDialogReading : public testing::TestWithParam<std::tuple<ReadingCase, Look>> {
  protected:
    void SetUp() override {
        // These settings belong to the whole process, so each case sets both, before its dialog is
        // built, and inherits nothing from the case before it.
        auto settings = Gtk::Settings::get_default();
        settings->property_gtk_theme_name() = "Adwaita";
        settings->property_gtk_application_prefer_dark_theme() = std::get<Look>(GetParam()).dark;
    }
};

// Compares the ink on the screen with two widths computed from the label itself: the text laid out
// on one line, and the line it wraps at. The smaller is what the drawn message should about fill.
TEST_P(PageDialogReading, TheMessageIsDrawnAsWideAsItsTextUpToALine) {
    const ReadingCase& reading = std::get<ReadingCase>(GetParam());
    GtkPageDialogs dialogs{{}};
    dialogs.present(scriptDialogContent(PageDialogKind::confirm, "Inbox", reading.message, std::nullopt), {}, nullptr,
                    [](const PageDialogPresenter::Reply&) {});
    Gtk::MessageDialog* dialog = nullptr;
    ASSERT_TRUE(runUntil([&] { return (dialog = shownDialog()); }, 20)) << "the dialog shows";
    Gtk::Label* label = labelShowing(*dialog, reading.message);
    ASSERT_TRUE(label);
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(dialog->gobj())));

    // What of the message the dialog shows: the label, within the part of it a scroller leaves in view.
    PixelBox shown = overlap(boxOf(*label), boxOf(*dialog));
    // A long message may sit in a scroller, where the label is larger than what can be seen; its
    // box is cut to the visible part. Without such an ancestor the box stays as it is.
    if (GtkWidget* scroller = gtk_widget_get_ancestor(GTK_WIDGET(label->gobj()), GTK_TYPE_SCROLLED_WINDOW))
        shown = overlap(shown, boxOf(*Glib::wrap(scroller)));
    const DrawnLook look = DrawnLook::grab(boxOf(*dialog));
    const std::string shot =
        look.save(std::string("page-dialog-reading-") + reading.name + "-" + std::get<Look>(GetParam()).name);
    int textWidth = 0, textHeight = 0;
    // A new layout has no width set, so this is the size of the text without wrapping.
    label->create_pango_layout(reading.message)->get_pixel_size(textWidth, textHeight);
    const int line = lineWidthOf(*label);
    const int drawn = look.inkWidth(shown);
    // With a line of 420 px, a text of 200 px must show at least 170 px of ink, and a much longer
    // one at least 357. The slack allows for lines that break before the edge.
    EXPECT_GE(drawn, std::min(textWidth, line) * 85 / 100)
        << "the message is drawn " << drawn << " px wide for a text of " << textWidth << " px; see " << shot;
    // Allows a twentieth more than the line: 441 px for a line of 420.
    EXPECT_LE(drawn, line + line / 20) << "a longer text wraps at a readable line; see " << shot;
    EXPECT_GE(look.inkContrast(shown, 20), 4.5) << "the message reads on its ground; see " << shot;
    if (reading.oneLine) EXPECT_EQ(look.inkBands(shown, 3), 1) << "a short message stands on one line; see " << shot;
}

// Three messages in two looks make six tests, named like "Short_light".
INSTANTIATE_TEST_SUITE_P(
    Texts, PageDialogReading,
    Combine(Values(ReadingCase{"Short", "Delete this message?", true},
                   ReadingCase{"Paragraph", "The draft you were writing has not been sent yet. If you leave this "
                                            "page now, the changes you made since it was last saved will be lost, "
                                            "and the attachments you added will have to be added again."},
                   ReadingCase{"OneLongWord", std::string(10000, 'W')}),
            Values(Look{"light", false, 1}, Look{"dark", true, 1})),
    [](const auto& info) {
        return std::string(std::get<ReadingCase>(info.param).name) + "_" + std::get<Look>(info.param).name;
    });

struct IconCase {
    const char* name;
    PageDialogContent content;
    // The question brings the workspace's icon.
    bool workspaceIcon;
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class PageDialogIcon : public testing::TestWithParam<IconCase> {};

// Red stands for the application's icon, blue for a workspace's.
Glib::RefPtr<Gdk::Pixbuf> solidIcon(guint32 rgba) {
    // The colour is red, green, blue and alpha, a byte each, so 0xff0000ff is opaque red. A solid
    // square can be recognised by counting pixels.
    auto icon = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 64, 64);
    icon->fill(rgba);
    return icon;
}

// The application's red icon is always on offer, and the blue one is added where the case says so.
// The picture must then hold plenty of the expected colour and next to none of the other, so
// showing both icons fails as well.
TEST_P(PageDialogIcon, ShowsTheWorkspacesIconOrElseTheApplications) {
    const IconCase& c = GetParam();
    GtkPageDialogs dialogs{solidIcon(0xff0000ff)};
    std::optional<PageDialogPresenter::Reply> answered;
    dialogs.present(c.content, c.workspaceIcon ? solidIcon(0x0000ffff) : Glib::RefPtr<Gdk::Pixbuf>(), nullptr,
                    [&](const PageDialogPresenter::Reply& reply) { answered = reply; });
    Gtk::MessageDialog* dialog = nullptr;
    ASSERT_TRUE(runUntil([&] { return (dialog = shownDialog()); }, 20)) << "the dialog shows";
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(dialog->gobj())));
    const DrawnLook look = DrawnLook::grab(boxOf(*dialog));
    const std::string shot = look.save(std::string("page-dialog-icon-") + c.name);
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    const PixelBox whole = boxOf(*dialog);
    // notColour counts the pixels that differ, so taking it from the area leaves those that match.
    // 48 by 48 is 2304; the limit of 1500 leaves room for blended edges.
    const int area = whole.width * whole.height;
    // Drawn at 48 px: about 2300 pixels of the icon's colour.
    EXPECT_GT(area - look.notColour(whole, c.workspaceIcon ? blue : red), 1500) << "see " << shot;
    EXPECT_LT(area - look.notColour(whole, c.workspaceIcon ? red : blue), 10) << "see " << shot;

    // Escape answers it, through the X server as the user presses it.
    XTestDriver input;
    // A key sent through the X server goes to whichever window has the focus, so Escape has to
    // wait until the dialog has it.
    ASSERT_TRUE(runUntil(
        [&] { return input.focusIsIn(whole.x, whole.y, whole.width, whole.height) || dialog->is_active(); }, 20));
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 10));
    EXPECT_FALSE(answered->accepted);
}

// Three questions bring no icon of their own and must show the application's, among them one with
// an empty message; the last brings the workspace's.
INSTANTIATE_TEST_SUITE_P(
    Questions, PageDialogIcon,
    Values(IconCase{"LeavePage", scriptDialogContent(PageDialogKind::beforeUnload, "Draft", "", std::nullopt), false},
           IconCase{"SignIn", credentialDialogContent("Wiki", "127.0.0.1", false, std::nullopt, std::nullopt), false},
           IconCase{"AlertOfAPadWithoutIcon",
                    scriptDialogContent(PageDialogKind::alert, "Inbox", "Saved.", std::nullopt), false},
           IconCase{"ConfirmWithItsWorkspacesIcon",
                    scriptDialogContent(PageDialogKind::confirm, "Inbox", "Delete it?", std::nullopt), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Asks on behalf of a window that has not been shown yet, then shows it, and follows the question
// from nothing on the screen to a dialog that can be answered.
TEST(PageDialogOfAHiddenWindow, WaitsForTheWindowAndStandsOverIt) {
    Gtk::Window pad;
    pad.set_default_size(600, 500);
    // Away from the corner, so that a dialog left at the top left of the screen fails the check
    // for standing over the pad.
    pad.move(600, 150);
    GtkPageDialogs dialogs{{}};
    std::optional<PageDialogPresenter::Reply> answered;
    dialogs.present(scriptDialogContent(PageDialogKind::alert, "Inbox", "Saved.", std::nullopt), {}, pad.gobj(),
                    [&](const PageDialogPresenter::Reply& reply) { answered = reply; });
    EXPECT_FALSE(shownDialog()) << "nothing shows while its window is out of sight";

    pad.show();
    Gtk::MessageDialog* dialog = nullptr;
    ASSERT_TRUE(runUntil([&] { return (dialog = shownDialog()); }, 10)) << "it shows with its window";
    // The dialog must lie wholly within the pad's box. Both boxes are read again on each poll,
    // because the window manager places the windows in its own time.
    const auto over = [&] {
        const PixelBox window = boxOf(pad), shown = boxOf(*dialog);
        return shown.x >= window.x && shown.x + shown.width <= window.x + window.width && shown.y >= window.y &&
               shown.y + shown.height <= window.y + window.height;
    };
    EXPECT_TRUE(runUntil(over, 10)) << "over the middle of its window";
    // The response is emitted directly, and the next line looks without running the main loop, so
    // the reply has to arrive during this call.
    dialog->response(Gtk::RESPONSE_ACCEPT);
    EXPECT_TRUE(answered && answered->accepted);
}

// The pad is held by pointer so that it can be destroyed while the dialogs object lives on. The
// question was never on the screen, yet the page must still get its answer, a refusal, and no
// dialog may remain.
TEST(PageDialogOfAHiddenWindow, IsDismissedWhenTheWindowCloses) {
    auto pad = std::make_unique<Gtk::Window>();
    GtkPageDialogs dialogs{{}};
    std::optional<PageDialogPresenter::Reply> answered;
    dialogs.present(scriptDialogContent(PageDialogKind::confirm, "Inbox", "Leave?", std::nullopt), {}, pad->gobj(),
                    [&](const PageDialogPresenter::Reply& reply) { answered = reply; });
    pad.reset();
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 10)) << "the page is answered";
    EXPECT_FALSE(answered->accepted);
    EXPECT_FALSE(shownDialog());
}

} // namespace
