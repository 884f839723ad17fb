#pragma once
// Printing one pad's view: the print dialog for the page, or for the engine's operation when the page called
// print(); one at a time, and the pads stay in while it is open. The folder also holds the legacy printer of
// an address.
#include <memory>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPrintOperation WebKitPrintOperation;
typedef struct _GtkWidget GtkWidget;

namespace tav {

class WebPadHost;

class PagePrinting {
  public:
    // `home`: the widget whose window the dialog belongs to, also while the view plays in full screen.
    PagePrinting(WebKitWebView* view, GtkWidget* home, WebPadHost& host);
    ~PagePrinting();
    PagePrinting(const PagePrinting&) = delete;
    PagePrinting& operator=(const PagePrinting&) = delete;

    void print(WebKitPrintOperation* operation = nullptr);
    bool dialogOpen() const { return *printing_; }
    void disconnect();

  private:
    static int pagePrint(WebKitWebView*, WebKitPrintOperation* operation, PagePrinting* self);

    WebKitWebView* view_;
    GtkWidget* home_;
    WebPadHost& host_;
    // Shared with the dialog's answer, which may come after the view is gone.
    std::shared_ptr<bool> printing_ = std::make_shared<bool>(false);
};

} // namespace tav
