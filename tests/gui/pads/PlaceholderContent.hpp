#pragma once
// Content that shows nothing and answers every question inertly: responsive, never full screen, no
// history, no address. Stands for live content in the pad window tests, and holds the keyboard focus so the
// pad's own key handling can be seen to come first.
#include "pads/PadContent.hpp"

#include <gtkmm/eventbox.h>

#include <functional>

namespace tav {

class PadPlaceholderContent final : public PadContent {
  public:
    explicit PadPlaceholderContent(std::string padID, bool offloaded)
        : padID_(std::move(padID)), offloaded_(offloaded) {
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

    std::optional<std::string> padURL() const override { return std::nullopt; }
    std::optional<std::string> padTitle() const override { return std::nullopt; }
    bool padIsResponsive() const override { return true; }
    bool padInFullscreen() const override { return false; }
    bool padCanGoBack() const override { return false; }
    bool padCanGoForward() const override { return false; }
    void setUserAgent(const std::string&) override {}
    void load(const std::string&) override {}
    void reload() override {}
    void goBack() override {}
    void goForward() override {}
    void closeContent() override {}
    void setMuted(bool) override {}
    void setZoom(double) override {}
    void injectIndexPagePrefs(const std::string&) override {}
    void injectPadIdentity() override {}
    void updateTheme() override {}
    void goToOldestHistoryItem() override {}
    // No page, so it never raised one.
    void notificationClicked(std::uint64_t, bool) override {}
    bool performKeyEquivalent(const PadKeyEvent&) override { return false; }
    void requestNotificationPermission() override {}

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
