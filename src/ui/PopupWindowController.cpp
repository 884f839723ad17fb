#include "ui/PopupWindowController.hpp"

#include <gdk/gdkkeysyms.h>

namespace tav {

PopupWindowController::PopupWindowController(std::shared_ptr<FadableWindow> window, Animator& animator,
                                             OnFadeOut onFadeOut)
    : onFadeOut(std::move(onFadeOut)),
      fadable_(std::move(window)),
      animator_(animator) {}

PopupWindowController::PopupWindowController(std::unique_ptr<PopupWindow> window, OnFadeOut onFadeOut)
    : PopupWindowController(fadableWindow(window->gobj()), Animator::shared(), std::move(onFadeOut)) {
    window_ = std::move(window);
    // Before the default handler, so a focused entry never takes Escape first.
    connections_.push_back(window_->signal_key_press_event().connect(
        [this](GdkEventKey* event) {
            if (event->keyval != GDK_KEY_Escape) return false;
            cancelOperation();
            return true;
        },
        false));
    // Closing the window takes the focus away too; only a shown window loses it to another.
    connections_.push_back(window_->property_is_active().signal_changed().connect([this] {
        if (!window_->property_is_active() && window_->get_visible()) windowDidResignKey();
    }));
    // The window lives as long as its controller: a window-manager close fades it out like Escape.
    connections_.push_back(window_->signal_delete_event().connect([this](GdkEventAny*) {
        cancelOperation();
        return true;
    }));
}

PopupWindowController::~PopupWindowController() {
    for (auto& c : connections_)
        c.disconnect();
    // The fade's completion reaches this controller.
    fade_.cancel();
}

void PopupWindowController::cancelOperation() {
    if (state == PopupWindowState::normal) fadeOut();
}

void PopupWindowController::windowDidResignKey() {
    if (state == PopupWindowState::normal) fadeOut();
}

void PopupWindowController::fadeOut() {
    if (state == PopupWindowState::fadingOut) return;
    state = PopupWindowState::fadingOut;
    fadable_->setAlpha(1);
    fade_ = tav::fadeOut(fadable_, animator_, kFadeDuration, timingDefault(), 0, CloseFunction::none, false, 1, [this] {
        if (state != PopupWindowState::fadingOut) return;
        state = PopupWindowState::normal;
        if (onFadeOut) onFadeOut(*this);
        fadable_->dismiss(CloseFunction::orderOut);
    });
}

} // namespace tav
