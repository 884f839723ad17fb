/*
 * Sets up a focusable event box that draws no background and passes key presses to onKey.
 */
#include "pads/PadPlaceholderContent.hpp"

namespace tav {

PadPlaceholderContent::PadPlaceholderContent(std::string padID, bool offloaded)
    : padID_(std::move(padID)), offloaded_(offloaded) {
    box_.set_visible_window(false);
    box_.set_can_focus(true);
    box_.add_events(Gdk::KEY_PRESS_MASK);
    box_.signal_key_press_event().connect([this](GdkEventKey* e) {
        if (onKey) onKey(*e);
        // Handled even when onKey is unset, so the press goes no further up the widgets.
        return true;
    });
}

} // namespace tav
