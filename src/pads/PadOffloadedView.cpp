#include "pads/PadOffloadedView.hpp"

#include "controls/ThemeHelper.hpp"
#include "pads/PadKeyEvents.hpp"
#include "pads/PadRecords.hpp"
#include "pads/PadWorkspaces.hpp"
#include "platform/Resources.hpp"

#include <glibmm/main.h>

namespace tav {

PadOffloadedView::PadOffloadedView(std::string padID, PadStore& store, PadWorkspaces& workspaces)
    : padID_(std::move(padID)),
      store_(store),
      workspaces_(workspaces),
      enableButton_(Rect{0, 0, kButtonSize, kButtonSize}) {
    box_.set_visible_window(false);
    box_.set_can_focus(true);
    box_.add_events(Gdk::KEY_PRESS_MASK);
    box_.signal_key_press_event().connect([this](GdkEventKey* e) { return keyPressed(*e); });
    // Takes the keyboard once shown, so Return reaches it without a click first.
    box_.signal_map().connect([this] { box_.grab_focus(); });

    enableButton_.setTitle("");
    enableButton_.setImagePosition(ImagePosition::imageOnly);
    enableButton_.setIconShouldResize(true);
    enableButton_.setButtonColor(Rgba::clear());
    enableButton_.setButtonActiveColor(Rgba::clear());
    enableButton_.set_can_focus(false);
    enableButton_.set_size_request(int(kButtonSize), int(kButtonSize));
    enableButton_.set_halign(Gtk::ALIGN_CENTER);
    enableButton_.set_valign(Gtk::ALIGN_CENTER);
    enableButton_.set_opacity(kButtonAlpha);
    updateTheme();
    enableButton_.onLeftClick = [this](FlatButton&, GdkEvent*) { restorePad(); };
    enableButton_.onRightClick = [this](FlatButton&, GdkEvent*) { restorePad(); };
    box_.add(enableButton_);
    box_.show_all();
}

void PadOffloadedView::updateTheme() {
    auto image = Image::fromFile(resources::path("images/PowerIcon.png"));
    const Rgba tint = isDarkTheme() ? Rgba::white() : Rgba::black();
    enableButton_.setImage(image);
    enableButton_.setIconColor(image ? std::optional(tint) : std::nullopt);
    enableButton_.setIconActiveColor(image ? std::optional(tint) : std::nullopt);
    enableButton_.updateIcon();
}

void PadOffloadedView::restorePad() {
    const auto info = store_.padInfo(padID_);
    if (!info || restoreQueued_) return;
    // A second click before the wake must not offload the workspace again.
    restoreQueued_ = true;
    // Waking sets the pad up again, which drops this view: not from inside its own click or key handler.
    Glib::signal_idle().connect_once([&workspaces = workspaces_, workspaceID = info->workspaceID] {
        workspaces.setWorkspaceOffloaded(workspaceID);
    });
}

bool PadOffloadedView::keyPressed(const GdkEventKey& event) {
    if (padKeyEventFrom(event).keyName == "return") restorePad();
    // Nothing else is passed on: there is no page to take it.
    return true;
}

} // namespace tav
