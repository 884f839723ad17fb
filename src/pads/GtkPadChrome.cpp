/*
 * Builds the title bar row of a sub pad, places its views on the window's background and passes
 * clicks on to the callbacks its owner sets. The constructor hands the background a function per
 * view that works out its rectangle when called, from the stored bar height and the side view's
 * position. A new height therefore takes effect by being stored and a fresh layout being queued,
 * as applyLayout() does. Colours are not set at construction; they wait for applyStyle().
 */
#include "pads/GtkPadChrome.hpp"

#include "controls/ThemeHelper.hpp"
#include "platform/Resources.hpp"
#include "platform/TextBound.hpp"

#include <cmath>

namespace tav {

namespace {

// The close button's cross, drawn rather than taken from an icon theme that may lack it.
std::optional<Image> crossImage() {
    auto image = Image::blank({32, 32});
    if (!image) return std::nullopt;
    auto cr = Cairo::Context::create(image->surface());
    cr->set_source_rgba(0, 0, 0, 1);
    cr->set_line_width(3.5);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    // Both strokes run between 9 and 23, centred on 16, the middle of the 32 by 32 image.
    cr->move_to(9, 9);
    cr->line_to(23, 23);
    cr->move_to(23, 9);
    cr->line_to(9, 23);
    cr->stroke();
    // Cairo may still hold drawing back; flushing settles it before the pixels are read by other
    // means.
    image->surface()->flush();
    return image;
}

void setUpButton(FlatButton& button, std::optional<Image> image) {
    button.setTitle("");
    button.setImage(std::move(image));
    button.setImagePosition(ImagePosition::imageOnly);
    button.setIconShouldResize(true);
    button.setIconInset(kSubPadButtonInset);
    button.set_can_focus(false);
}

} // namespace

GtkPadChrome::GtkPadChrome(Pad& window, DragTarget& mover) : window_(window), dragStrip_(mover) {
    setUpButton(close_, crossImage());
    setUpButton(openExternal_, Image::fromFile(resources::path("images/OpenExternalIcon.png")));
    setUpButton(turnIntoMain_, Image::fromFile(resources::path("images/TurnIntoMainIcon.png")));
    titleBar_.setTitle("");
    titleBar_.setFont(Pango::FontDescription("Sans 11"));
    titleBar_.set_can_focus(false);
    // Keeps a show_all() on a parent from revealing the badge, which the show loops here also
    // leave out.
    badge_.set_no_show_all(true);

    // The callback is looked up at the click, so it may be set or replaced after construction, and
    // an empty one is skipped.
    close_.onLeftClick = [this](FlatButton&, GdkEvent*) {
        if (onClose) onClose();
    };
    openExternal_.onLeftClick = [this](FlatButton&, GdkEvent*) {
        if (onOpenExternal) onOpenExternal();
    };
    turnIntoMain_.onLeftClick = [this](FlatButton&, GdkEvent*) {
        if (onTurnIntoMain) onTurnIntoMain();
    };
    titleBar_.onRightClick = [this](FlatButton&, GdkEvent*) {
        if (onContextMenu) onContextMenu();
    };

    // Added in stacking order: each later view lies above the earlier ones.
    RoundedBkg& bkg = window_.padBkg();
    auto frameOf = [this](Rect PadChromeFrames::*view) {
        return [this, view](double width, double) {
            // GTK gives a view not yet allocated an x of -1, which the clamp turns into 0.
            const double stripLeft = window_.sideView().get_allocation().get_x();
            return padChromeLayout(titleBarHeight_, width, std::max(0.0, stripLeft)).*view;
        };
    };
    bkg.place(titleBar_, frameOf(&PadChromeFrames::titleBar));
    bkg.place(dragStrip_, frameOf(&PadChromeFrames::dragStrip));
    bkg.place(close_, frameOf(&PadChromeFrames::close));
    bkg.place(openExternal_, frameOf(&PadChromeFrames::openExternal));
    bkg.place(turnIntoMain_, frameOf(&PadChromeFrames::turnIntoMain));
    bkg.place(badge_, frameOf(&PadChromeFrames::badge));
    for (Gtk::Widget* view :
         std::initializer_list<Gtk::Widget*>{&titleBar_, &dragStrip_, &close_, &openExternal_, &turnIntoMain_})
        view->show();
}

void GtkPadChrome::applyStyle() {
    const Rgba foreground = isDarkTheme() ? Rgba::white() : Rgba::black();
    titleBar_.setTextColor(foreground);
    titleBar_.setTextActiveColor(foreground);
    titleBar_.setButtonColor(Rgba::clear());
    titleBar_.setButtonActiveColor(Rgba::clear());
    for (FlatButton* button : {&close_, &openExternal_, &turnIntoMain_}) {
        button->setIconColor(foreground);
        button->setIconActiveColor(foreground);
        button->setButtonColor(Rgba::clear());
        button->setButtonActiveColor(Rgba::clear());
    }
}

void GtkPadChrome::applyLayout(double titleBarHeight) {
    // Stored before the resize is queued, since the frame functions read it.
    titleBarHeight_ = titleBarHeight;
    // A window keeps at least a pixel of an input window: a collapsed strip would still eat the page's top row.
    for (Gtk::Widget* view :
         std::initializer_list<Gtk::Widget*>{&titleBar_, &dragStrip_, &close_, &openExternal_, &turnIntoMain_})
        view->set_visible(titleBarHeight > 0);
    window_.padBkg().queue_resize();
    for (FlatButton* button : {&close_, &openExternal_, &turnIntoMain_})
        button->updateIcon();
}

// title() reads back the text as text_bound::shown returned it, which need not equal the argument.
void GtkPadChrome::setTitle(const std::string& title) { titleBar_.setTitle(text_bound::shown(title)); }

} // namespace tav
