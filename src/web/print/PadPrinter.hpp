#pragma once
// Prints a page by address: an off-screen view loads it and, once its document is complete, the page is
// printed once with the given settings; the view is dropped afterwards.
#include "platform/GOwned.hpp"
#include "platform/LifeToken.hpp"
#include <functional>
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPrintOperation WebKitPrintOperation;
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkPrintSettings GtkPrintSettings;

namespace tav {

class PadPrinter {
  public:
    // Shows the print question for the operation over `window` without blocking the main loop; `done` runs once
    // it has gone, whatever the answer.
    using PrintRunner = std::function<void(WebKitPrintOperation*, GtkWindow*, std::function<void()> done)>;

    PadPrinter(GtkWindow* window, GtkPrintSettings* printInfo, PrintRunner run);
    ~PadPrinter();
    PadPrinter(const PadPrinter&) = delete;
    PadPrinter& operator=(const PadPrinter&) = delete;

    // The print dialog of the platform.
    static PrintRunner dialogRunner();
    // A view still loading, or a document not yet complete, is not printed yet.
    static bool readyToPrint(bool loading, const std::string& readyState);

    void load(const std::string& url);
    // Null once the print has run.
    WebKitWebView* printView() const { return printView_.get(); }

  private:
    void loadFinished();
    void print();
    void printed();

    GtkWindow* window_;
    GRef<GtkPrintSettings> printInfo_;
    PrintRunner run_;
    GRef<WebKitWebView> printView_;
    unsigned long loadHandler_ = 0;
    LifeToken alive_;
};

} // namespace tav
