/*
 * Builds the permission prompt and reports its answer through onAnswer. configure() fills in the
 * origin, the message and the icon, and presentCentredOn() measures the filled window, so it has
 * to be called second. A click on a button answers at once, and losing the focus after having had
 * it answers no. Each of these reaches onAnswer, even when one follows another for the same
 * prompt, so the receiver has to drop repeats.
 */
#include "ui/panels/PopupConfirmWindow.hpp"

#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"
#include "platform/PrintableText.hpp"
#include "platform/ScreenSpace.hpp"
#include "platform/TextBound.hpp"
#include "recipes/WorkspaceIconImage.hpp"

#include <gdk/gdkx.h>

namespace tav {

namespace {

constexpr int iconSide = 40;

IconPicture fitted(const IconPicture& picture) {
    // A missing picture is handed back as it is, since there is nothing to call scale_simple() on.
    if (!picture) return picture;
    return picture->scale_simple(iconSide, iconSide, Gdk::INTERP_BILINEAR);
}

} // namespace

PopupConfirmWindow::PopupConfirmWindow(IconStore& icons, Tooltip tooltip)
    : window(localized("Permission"), kCornerRadius, PanelFill::masked),
      icons_(icons),
      tooltip_(std::move(tooltip)) {
    padIcon.set_size_request(iconSide, iconSide);
    for (Gtk::Label* label : {&padTitle, &popupDescript}) {
        label->set_xalign(0);
        label->set_line_wrap(true);
        label->set_max_width_chars(32);
    }
    // An origin is one long word.
    padTitle.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    texts_.pack_start(padTitle, Gtk::PACK_SHRINK);
    texts_.pack_start(popupDescript, Gtk::PACK_SHRINK);
    header_.pack_start(padIcon, Gtk::PACK_SHRINK);
    header_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);

    allowButton.setTitle(localized("Allow"));
    blockButton.setTitle(localized("Block"));
    buttons_.set_homogeneous(true);
    buttons_.pack_start(blockButton, Gtk::PACK_EXPAND_WIDGET);
    buttons_.pack_start(allowButton, Gtk::PACK_EXPAND_WIDGET);
    // Either mouse button answers.
    for (auto [button, yes] : {std::pair{&allowButton, true}, std::pair{&blockButton, false}}) {
        button->set_size_request(-1, 28);
        button->setFont(Pango::FontDescription("Sans 11"));
        button->setImagePosition(ImagePosition::noImage);
        // The init capture copies the flag into the handler; a structured binding can't be
        // captured by its plain name in C++17.
        button->onLeftClick = [this, yes = yes](FlatButton&, GdkEvent*) { answerOnce(yes); };
        button->onRightClick = [this, yes = yes](FlatButton&, GdkEvent*) { answerOnce(yes); };
    }

    rows_.set_border_width(16);
    rows_.pack_start(header_, Gtk::PACK_SHRINK);
    rows_.pack_start(buttons_, Gtk::PACK_SHRINK);
    window.add(rows_);
    rows_.show_all();

    // Gaining and losing the focus arrive through the same signal. The flag is cleared before
    // answering, so one loss gives one answer, and it counts as Block.
    window.property_is_active().signal_changed().connect([this] {
        if (window.is_active()) {
            wasActive_ = true;
        } else if (wasActive_) {
            wasActive_ = false;
            answerOnce(false);
        }
    });
}

PopupConfirmWindow::~PopupConfirmWindow() = default;

std::string PopupConfirmWindow::titleLine(const std::string& origin) {
    return printable::text(text_bound::shown(origin)) + localized(" wants to:");
}

void PopupConfirmWindow::configure(const std::string& workspaceID, const std::string& origin,
                                   const std::string& message) {
    // The page that asks, not the workspace's service: the answer is kept for that origin only.
    padTitle.set_text(titleLine(origin));
    // An empty function would throw when called, so it is tested first.
    padTitle.set_tooltip_text(tooltip_ ? tooltip_(workspaceID) : std::string());
    // The message is translated here, so callers pass the text that serves as its lookup key.
    popupDescript.set_text(localized(message.c_str()));
    IconPicture picture;
    // The secondary icon is preferred. The primary one is looked up only when that gave no image,
    // and an icon without a picture counts as none. The generic icon fills in when both fail.
    for (IconRole role : {IconRole::Secondary, IconRole::Primary}) {
        if (picture) break;
        if (auto icon = icons_.workspaceIcon(workspaceID, role)) picture = icon->image;
    }
    padIcon.set(fitted(picture ? picture : icons_.genericIcon()));
    styleButtons();
}

// Runs on each configure(), so a theme changed between two prompts shows in the next one.
void PopupConfirmWindow::styleButtons() {
    const Rgba text = isDarkTheme() ? Rgba::white() : Rgba::black();
    // This colour stays in use when the theme doesn't define the looked-up name.
    Gdk::RGBA accent("#3584e4");
    window.get_style_context()->lookup_color("theme_selected_bg_color", accent);
    for (FlatButton* button : {&allowButton, &blockButton}) {
        button->setTextColor(text);
        button->updateAppearance(button->isOn());
        button->setButtonActiveColor({accent.get_red(), accent.get_green(), accent.get_blue(), accent.get_alpha()});
        button->updateAppearance(button->isOn());
        button->setMomentary(true);
        button->updateAppearance(button->isOn());
        // The window is reused, so both buttons are set back to off for the new question.
        button->setOn(false);
    }
}

void PopupConfirmWindow::presentCentredOn(const Rect& frame) {
    int width = 0, height = 0;
    window.get_preferred_width(width, width);
    window.get_preferred_height(height, height);
    const Point centre{frame.x + frame.width / 2, frame.y + frame.height / 2};
    // For a frame of 800 by 600 at 0,0 and a prompt of 300 by 120, the centre is 400,300 and the
    // corner 250,240. The full rectangle goes to toGdk() because turning the y axis round needs
    // the height as well.
    const Rect centred{centre.x - width / 2.0, centre.y - height / 2.0, double(width), double(height)};
    const Rect placed = ScreenSpace::shared().toGdk(centred);
    // Reset before showing, so focus held during an earlier prompt can't turn an early focus-out
    // into an answer.
    wasActive_ = false;
    // Only the position is passed, so the panel keeps its own size.
    window.present({int(placed.x), int(placed.y)});
}

void PopupConfirmWindow::fadeOut(std::function<void()> done) { window.fadeOut(std::move(done)); }

void PopupConfirmWindow::answerOnce(bool yes) {
    if (onAnswer) onAnswer(yes);
}

} // namespace tav
