#pragma once
// Content that shows nothing and answers every question inertly: responsive, never full screen, no
// history, no address. Stands for live content in the pad window tests, and holds the keyboard focus so the
// pad's own key handling can be seen to come first.
#include "pads/PagelessContent.hpp"

#include <gtkmm/eventbox.h>

#include <functional>

namespace tav {

class PadPlaceholderContent final : public PagelessContent {
  public:
    explicit PadPlaceholderContent(std::string padID, bool offloaded)
        : padID_(std::move(padID)),
          offloaded_(offloaded) {
        box_.set_visible_window(false);
        box_.set_can_focus(true);
        box_.add_events(Gdk::KEY_PRESS_MASK);
        box_.signal_key_press_event().connect([this](GdkEventKey* e) {
            if (onKey) onKey(*e);
            return true;
        });
    }

    Gtk::Widget* widget() override { return &box_; }
    bool isPlaceholder() const override { return offloaded_; }
    const std::string& padID() const { return padID_; }

    // Sees every key the window passes on, and keeps it.
    std::function<void(const GdkEventKey&)> onKey;

  private:
    std::string padID_;
    bool offloaded_;
    Gtk::EventBox box_;
};

// Builds the placeholder for every kind.
class PlaceholderContentFactory final : public PadContentFactory {
  public:
    std::unique_ptr<PadContent> makeContent(PadContentKind kind, const std::string& padID, const std::string&,
                                            bool) override {
        return std::make_unique<PadPlaceholderContent>(padID, kind == PadContentKind::offloaded);
    }
};

} // namespace tav
