#pragma once
// The content of a pad whose address is a local PDF file: the pages stacked and scaled to the pad's width,
// only those in view drawn. A document dropped onto it is shown in its place; the pad's address stays.
// It has no history, user agent, sound or zoom of its own.
#include "pads/PadContent.hpp"

#include <gtkmm/drawingarea.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;

namespace tav {

class WebPadHost;

class PadPDFView final : public PadContent {
  public:
    PadPDFView(WebPadHost& host, std::string padID);
    ~PadPDFView() override;
    PadPDFView(const PadPDFView&) = delete;
    PadPDFView& operator=(const PadPDFView&) = delete;

    Gtk::Widget* widget() override { return &scroller_; }
    std::optional<std::string> padURL() const override { return padURL_; }
    // The file name, decoded; none before a document opened.
    std::optional<std::string> padTitle() const override;
    bool padIsResponsive() const override { return true; }
    bool padInFullscreen() const override { return false; }
    bool padCanGoBack() const override { return false; }
    bool padCanGoForward() const override { return false; }

    // The same address again does nothing; one that does not open leaves everything as it was.
    void load(const std::string& url) override;
    void setUserAgent(const std::string&) override {}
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
    void notificationClicked(std::uint64_t, bool) override {}
    // Reload, zoom, find and print belong to web pages; a document takes none of their keys.
    bool performKeyEquivalent(const PadKeyEvent&) override { return false; }
    // A document never asks to notify.
    void requestNotificationPermission() override {}

    // Shows the document at the address without making it the pad's; false when it does not open.
    bool showDocument(const std::string& url);
    int pageCount() const { return static_cast<int>(pageSizes_.size()); }

  private:
    bool draw(const Cairo::RefPtr<Cairo::Context>& cr);

    WebPadHost& host_;
    std::string padID_;
    std::optional<std::string> padURL_;
    PopplerDocument* document_ = nullptr;
    std::vector<std::pair<double, double>> pageSizes_;
    Gtk::ScrolledWindow scroller_;
    Gtk::DrawingArea pages_;
};

} // namespace tav
