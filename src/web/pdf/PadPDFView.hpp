#pragma once
// The content of a pad whose address is a local PDF file: the pages stacked and scaled to the pad's width,
// only those in view drawn. A document dropped onto it is shown in its place; the pad's address stays.
// It has no history, user agent, sound or zoom of its own. The folder is the pads' content that is no web page.
#include "pads/PagelessContent.hpp"
#include "platform/GOwned.hpp"

#include <gtkmm/drawingarea.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;

namespace tav {

class WebPadHost;

class PadPDFView final : public PagelessContent {
  public:
    PadPDFView(WebPadHost& host, std::string padID);
    ~PadPDFView() override;
    PadPDFView(const PadPDFView&) = delete;
    PadPDFView& operator=(const PadPDFView&) = delete;

    Gtk::Widget* widget() override { return &scroller_; }
    std::optional<std::string> padURL() const override { return padURL_; }
    // The file name, decoded; none before a document opened.
    std::optional<std::string> padTitle() const override;

    // The same address again does nothing; one that does not open leaves everything as it was.
    void load(const std::string& url) override;

    // Shows the document at the address without making it the pad's; false when it does not open.
    bool showDocument(const std::string& url);
    int pageCount() const { return static_cast<int>(pageSizes_.size()); }

  private:
    bool draw(const Cairo::RefPtr<Cairo::Context>& cr);

    WebPadHost& host_;
    std::string padID_;
    std::optional<std::string> padURL_;
    GRef<PopplerDocument> document_;
    std::vector<std::pair<double, double>> pageSizes_;
    Gtk::ScrolledWindow scroller_;
    Gtk::DrawingArea pages_;
};

} // namespace tav
