/*
 * Joins the GTK window to the controller's rules. Key presses go through keyPressed() and
 * keyFrom() to the listener as a ShortcutKey, and leaving the window reaches it as resignedKey().
 * In the other direction, the controller's calls are passed on to the recorder, the message label
 * and the PanelWindow base. The listener is not owned and may be null, so both event paths test it
 * first.
 */
#include "ui/panels/ShortcutWindow.hpp"

#include "platform/KeyboardLayout.hpp"
#include "platform/Localization.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/ScreenSpace.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cmath>

namespace tav {

ShortcutWindow::ShortcutWindow() : PanelWindow(localized("Keyboard Shortcut"), cornerRadius, PanelFill::translucent) {
    add(shortcutView_);
    shortcutView_.show_all();

    // Before the default, so the recorder never takes Return or Escape for itself.
    signal_key_press_event().connect([this](GdkEventKey* event) { return keyPressed(event); }, false);
    callWhenLeft([this] {
        if (events_) events_->resignedKey();
    });
}

// Drops the listener before the members and the base are torn down, so a loss of focus during that
// is reported to nobody.
ShortcutWindow::~ShortcutWindow() { events_ = nullptr; }

// The name is looked up from the key code, not from the event's keyval. A key without a code keeps
// an empty name, so it matches neither "escape" nor "return".
ShortcutKey ShortcutWindow::keyFrom(const GdkEventKey& event) {
    ShortcutKey key;
    key.flags = ModifierFlags::eventFlags(GdkModifierType(event.state), event.hardware_keycode);
    key.macKeyCode = MacKeyCodes::macKeyCodeForXKeycode(event.hardware_keycode);
    if (key.macKeyCode) {
        const KeyboardLayout* layout = KeyboardLayout::current();
        key.keyName = layout ? layout->keyName(*key.macKeyCode) : std::string(MacKeyCodes::usName(*key.macKeyCode));
    }
    return key;
}

bool ShortcutWindow::keyPressed(GdkEventKey* event) {
    // Modifier keys alone never make a shortcut.
    if (event->is_modifier) return true;
    if (events_) events_->keyDown(keyFrom(*event));
    // Handled even when nobody listens, so the key goes no further into the widgets.
    return true;
}

std::optional<Rect> ShortcutWindow::mainScreenFrame() const {
    const auto screen = ScreenSpace::shared().mainScreen();
    if (!screen) return std::nullopt;
    return screen->frame;
}

void ShortcutWindow::present(const Rect& frame) { PanelWindow::present(PanelPlace::sizedTo(frame)); }

void ShortcutWindow::fadeOut(std::function<void()> done) { PanelWindow::fadeOut(std::move(done)); }

std::optional<HotKeyCombination> ShortcutWindow::recorderValue() const { return shortcutView_.recorderView().value(); }

void ShortcutWindow::setRecorderValue(std::optional<HotKeyCombination> value) {
    shortcutView_.recorderView().setValue(value);
}

void ShortcutWindow::beginRecording() {
    auto& recorder = shortcutView_.recorderView();
    Gdk::RGBA tint;
    // Looked up at each start, so a changed theme shows the next time; a theme without this colour
    // leaves the earlier tint.
    if (get_style_context()->lookup_color("theme_selected_bg_color", tint)) recorder.setTintColor(*tint.gobj());
    recorder.setBackgroundColor({0, 0, 0, 0});
    recorder.setBorderColor({0, 0, 0, 0});
    recorder.beginRecording();
}

void ShortcutWindow::endRecording() { shortcutView_.recorderView().endRecording(); }

void ShortcutWindow::showMessage(const std::string& text) {
    auto& label = shortcutView_.messageLabel();
    label.set_text(text);
    // An empty text hides the line, so it takes no room under the recorder.
    label.set_visible(!text.empty());
}

} // namespace tav
