#pragma once
// Content that holds no web page: no address, title, history, user agent, sound, zoom or scripts, so every
// page command does nothing and every page question has the answer of a page that is not there. The kinds
// without a page override what they do have.
#include "pads/PadContent.hpp"

namespace tav {

class PagelessContent : public PadContent {
  public:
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
    // No page, so it never raised a notification.
    void notificationClicked(std::uint64_t, bool) override {}
    // Reload, zoom, find and print belong to web pages.
    bool performKeyEquivalent(const PadKeyEvent&) override { return false; }
    // The pad commands come before the content's own keys.
    bool pageSeesKeysFirst() const override { return false; }
    bool focusInEditableContent() const override { return false; }
    // Without a page nothing asks to notify.
    void requestNotificationPermission() override {}
    // A document's title is there from its read on, which lays the pad out.
    void watchTitle(std::function<void()>) override {}
};

} // namespace tav
