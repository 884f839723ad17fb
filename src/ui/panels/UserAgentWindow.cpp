#include "ui/panels/UserAgentWindow.hpp"
#include "ui/panels/PanelWindows.hpp"

#include "controls/Animator.hpp"
#include "controls/PanelBackground.hpp"
#include "controls/ThemeHelper.hpp"
#include "controls/TimingFunction.hpp"
#include "controls/WindowFades.hpp"
#include "platform/KeyboardLayout.hpp"
#include "platform/Localization.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/ScreenSpace.hpp"

#include <gdk/gdkx.h>

#include <cmath>

namespace tav {

namespace {
constexpr double fadeSeconds = 0.25;
}

UserAgentWindow::UserAgentWindow() : Gtk::Window(Gtk::WINDOW_TOPLEVEL) {
    setUpPanelWindow(*this, localized("User Agent"), cornerRadius);
    add(userAgentView_);

    // Before the default, so the field never takes Return or Escape for itself.
    signal_key_press_event().connect([this](GdkEventKey* event) { return keyPressed(event); }, false);
    property_is_active().signal_changed().connect([this] {
        if (!is_active() && presented_ && events_) events_->resignedKey();
    });
    signal_delete_event().connect([this](GdkEventAny*) {
        if (events_) events_->resignedKey();
        return true;
    });
    fadable_ = fadableWindow(gobj());
}

UserAgentWindow::~UserAgentWindow() { events_ = nullptr; }

bool UserAgentWindow::keyPressed(GdkEventKey* event) {
    if (event->is_modifier || !events_) return false;
    const std::uint32_t flags = ModifierFlags::eventFlags(GdkModifierType(event->state), event->hardware_keycode);
    const auto code = MacKeyCodes::macKeyCodeForXKeycode(event->hardware_keycode);
    if (!code) return false;
    const KeyboardLayout* layout = KeyboardLayout::current();
    const std::string name = layout ? layout->keyName(*code) : std::string(MacKeyCodes::usName(*code));
    return events_->keyDown(flags, name);
}

void UserAgentWindow::setText(const std::string& text) {
    userAgentView_.fill(
        text,
        [this] {
            if (events_) events_->updateClicked();
        },
        [this] {
            if (events_) events_->cancelClicked();
        });
}

std::optional<Rect> UserAgentWindow::mainScreenFrame() const {
    const auto screen = ScreenSpace::shared().mainScreen();
    if (!screen) return std::nullopt;
    return screen->frame;
}

void UserAgentWindow::present(const Rect& frame) {
    cancelFadeOut(fadable_->animationTarget());
    placePanelWindow(*this, frame);
    set_opacity(1.0);
    show();
    userAgentView_.userAgentField.grab_focus();
    presentWithUserTime(*this);
    presented_ = true;
}

void UserAgentWindow::fadeOut(std::function<void()> done) {
    presented_ = false;
    ::tav::fadeOut(fadable_, Animator::shared(), fadeSeconds, timingDefault(), 0, CloseFunction::orderOut, true, 1,
                   std::move(done));
}

bool UserAgentWindow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    paintPanelBackground(cr, get_allocated_width(), get_allocated_height(), cornerRadius, get_screen()->is_composited(),
                         isDarkTheme());
    return Gtk::Window::on_draw(cr);
}

} // namespace tav
