#pragma once
// What a pad shows. Everything outside the content reaches it only through this interface, always
// through pad → PadView → content, and does nothing when a link is absent.
#include "pads/PadKeyCommand.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Gtk {
class Widget;
}

namespace tav {

class PadContent {
  public:
    virtual ~PadContent() = default;

    // The widget the holder shows; none for content that has no view (test doubles).
    virtual Gtk::Widget* widget() = 0;
    virtual bool isPlaceholder() const { return false; }

    virtual std::optional<std::string> padURL() const = 0;
    virtual std::optional<std::string> padTitle() const = 0;
    virtual bool padIsResponsive() const = 0;
    virtual bool padInFullscreen() const = 0;
    virtual bool padCanGoBack() const = 0;
    virtual bool padCanGoForward() const = 0;

    virtual void setUserAgent(const std::string& userAgent) = 0;
    virtual void load(const std::string& url) = 0;
    virtual void reload() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    // Called once, just before the holder drops the content.
    virtual void closeContent() = 0;
    virtual void setMuted(bool muted) = 0;
    virtual void setZoom(double zoom) = 0;
    virtual void injectIndexPagePrefs(const std::string& extraScript) = 0;
    virtual void injectPadIdentity() = 0;
    virtual void updateTheme() = 0;
    // Back to the first page of the history (used when the pad's record is gone).
    virtual void goToOldestHistoryItem() = 0;
    // A desktop notification the page raised was clicked; the page hears of it.
    virtual void notificationClicked(std::uint64_t id, bool isShim) = 0;
    // The content's own key commands (print, find, reload, zoom), offered before the application's;
    // true when the key was used.
    virtual bool performKeyEquivalent(const PadKeyEvent& event) = 0;
    // Keys go to a page first, which hands back those it leaves unhandled; the pad commands wait for that.
    virtual bool pageSeesKeysFirst() const = 0;
    // The page's keyboard focus is in something the user edits (a text field, editable content).
    virtual bool focusInEditableContent() const = 0;
    // The workspace's notifications were switched back on: the page is asked for permission again.
    virtual void requestNotificationPermission() = 0;
    // `changed` runs each time the page's title changes, until another takes its place; the pad showing the
    // content sets it.
    virtual void watchTitle(std::function<void()> changed) = 0;
};

enum class PadContentKind { web, pdf, offloaded };

// Makes the web content of a pad opened for a page's new window: it shares its opener's engine set-up, and
// the engine loads the page's request into it itself.
using PadContentMaker =
    std::function<std::unique_ptr<PadContent>(const std::string& padID, const std::string& domainID)>;

// Builds the content kinds that live in other subsystems (web pages, PDF documents).
class PadContentFactory {
  public:
    virtual ~PadContentFactory() = default;
    // `hasConfiguration`: a new window's request the engine loads itself.
    virtual std::unique_ptr<PadContent> makeContent(PadContentKind kind, const std::string& padID,
                                                    const std::string& domainID, bool hasConfiguration) = 0;
};

} // namespace tav
