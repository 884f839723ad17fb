#include "ui/panels/PopupConfirmWindow.hpp"

#include "controls/Animator.hpp"
#include "controls/ImageOperations.hpp"
#include "controls/RoundedWindowShape.hpp"
#include "controls/ThemeHelper.hpp"
#include "controls/TimingFunction.hpp"
#include "controls/WindowFades.hpp"
#include "platform/Localization.hpp"
#include "platform/PrintableText.hpp"
#include "platform/ScreenSpace.hpp"
#include "recipes/WorkspaceIconImage.hpp"

#include <gdk/gdkx.h>

namespace tav {

namespace {

constexpr int iconSide = 40;
constexpr double fadeSeconds = 0.25;

IconPicture fitted(const IconPicture& picture) {
    if (!picture) return picture;
    return picture->scale_simple(iconSide, iconSide, Gdk::INTERP_BILINEAR);
}

// A real timestamp, so the window manager hands over the focus even without a user event.
guint32 serverTime(Gtk::Window& window) {
    auto gdk = window.get_window();
    if (gdk && GDK_IS_X11_WINDOW(gdk->gobj())) return gdk_x11_get_server_time(gdk->gobj());
    return GDK_CURRENT_TIME;
}

} // namespace

PopupConfirmWindow::PopupConfirmWindow(IconStore& icons, Tooltip tooltip)
    : icons_(icons), tooltip_(std::move(tooltip)) {
    window.set_decorated(false);
    window.set_resizable(false);
    window.set_keep_above(true);
    window.set_skip_taskbar_hint(true);
    window.set_skip_pager_hint(true);
    window.set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    window.set_title(localized("Permission"));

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
        button->onLeftClick = [this, yes = yes](FlatButton&, GdkEvent*) { answerOnce(yes); };
        button->onRightClick = [this, yes = yes](FlatButton&, GdkEvent*) { answerOnce(yes); };
    }

    window.set_app_paintable(true);
    if (auto visual = window.get_screen()->get_rgba_visual(); visual && window.get_screen()->is_composited())
        gtk_widget_set_visual(GTK_WIDGET(window.gobj()), visual->gobj());
    window.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) { return drawBackground(cr); }, false);
    keepRoundedShape(window, kCornerRadius);

    rows_.set_border_width(16);
    rows_.pack_start(header_, Gtk::PACK_SHRINK);
    rows_.pack_start(buttons_, Gtk::PACK_SHRINK);
    window.add(rows_);
    rows_.show_all();

    window.property_is_active().signal_changed().connect([this] {
        if (window.is_active()) {
            wasActive_ = true;
        } else if (wasActive_) {
            wasActive_ = false;
            answerOnce(false);
        }
    });
    fadable_ = fadableWindow(window.gobj());
}

PopupConfirmWindow::~PopupConfirmWindow() = default;

std::string PopupConfirmWindow::titleLine(const std::string& origin) {
    return printable::text(origin) + localized(" wants to:");
}

void PopupConfirmWindow::configure(const std::string& workspaceID, const std::string& origin,
                                   const std::string& message) {
    // The page that asks, not the workspace's service: the answer is kept for that origin only.
    padTitle.set_text(titleLine(origin));
    padTitle.set_tooltip_text(tooltip_ ? tooltip_(workspaceID) : std::string());
    popupDescript.set_text(localized(message.c_str()));
    IconPicture picture;
    for (IconRole role : {IconRole::Secondary, IconRole::Primary}) {
        if (picture) break;
        if (auto icon = icons_.workspaceIcon(workspaceID, role)) picture = icon->image;
    }
    padIcon.set(fitted(picture ? picture : icons_.genericIcon()));
    styleButtons();
}

void PopupConfirmWindow::styleButtons() {
    const Rgba text = isDarkTheme() ? Rgba::white() : Rgba::black();
    Gdk::RGBA accent("#3584e4");
    window.get_style_context()->lookup_color("theme_selected_bg_color", accent);
    for (FlatButton* button : {&allowButton, &blockButton}) {
        button->setTextColor(text);
        button->updateAppearance(button->isOn());
        button->setButtonActiveColor({accent.get_red(), accent.get_green(), accent.get_blue(), accent.get_alpha()});
        button->updateAppearance(button->isOn());
        button->setMomentary(true);
        button->updateAppearance(button->isOn());
        button->setOn(false);
    }
}

bool PopupConfirmWindow::drawBackground(const Cairo::RefPtr<Cairo::Context>& cr) {
    const Rect all{0, 0, double(window.get_allocated_width()), double(window.get_allocated_height())};
    paintRoundedMaskedPanel(cr, all, kCornerRadius, isDarkTheme());
    return false;
}

void PopupConfirmWindow::presentCentredOn(const Rect& frame) {
    cancelFadeOut(fadable_->animationTarget());
    window.set_opacity(1);
    int width = 0, height = 0;
    window.get_preferred_width(width, width);
    window.get_preferred_height(height, height);
    const Point centre{frame.x + frame.width / 2, frame.y + frame.height / 2};
    const Rect spec{centre.x - width / 2.0, centre.y - height / 2.0, double(width), double(height)};
    const Rect placed = ScreenSpace::shared().toGdk(spec);
    window.move(int(placed.x), int(placed.y));
    wasActive_ = false;
    window.show();
    window.present(serverTime(window));
}

void PopupConfirmWindow::fadeOut(std::function<void()> done) {
    ::tav::fadeOut(fadable_, Animator::shared(), fadeSeconds, timingDefault(), 0, CloseFunction::orderOut, true, 1,
                   std::move(done));
}

void PopupConfirmWindow::answerOnce(bool yes) {
    if (onAnswer) onAnswer(yes);
}

} // namespace tav
