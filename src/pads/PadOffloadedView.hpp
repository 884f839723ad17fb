#pragma once
// What an offloaded pad shows instead of its page: nothing but a dimmed power button in the middle. A click
// on it (either button) or Return wakes the pad's whole workspace; every content question gets an inert
// answer.
#include "controls/FlatButton.hpp"
#include "pads/PadContent.hpp"

#include <gtkmm/eventbox.h>

namespace tav {

class PadHost;
class PadStore;

class PadOffloadedView final : public PadContent {
  public:
    static constexpr double kButtonSize = 30;
    static constexpr double kButtonAlpha = 0.3;

    PadOffloadedView(std::string padID, PadStore& store, PadHost& host);

    const std::string& padID() const { return padID_; }
    FlatButton& enableButton() { return enableButton_; }
    // The pad's workspace wakes on the next turn of the main loop; nothing happens once the pad's record is gone.
    void restorePad();

    Gtk::Widget* widget() override { return &box_; }
    bool isPlaceholder() const override { return true; }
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
    // The icon follows the theme: white on dark, black on light.
    void updateTheme() override;
    void goToOldestHistoryItem() override {}
    void notificationClicked(std::uint64_t, bool) override {}
    bool performKeyEquivalent(const PadKeyEvent&) override { return false; }
    void requestNotificationPermission() override {}

  private:
    bool keyPressed(const GdkEventKey& event);

    std::string padID_;
    PadStore& store_;
    PadHost& host_;
    Gtk::EventBox box_;
    FlatButton enableButton_;
    bool restoreQueued_ = false;
};

} // namespace tav
