#pragma once
// Prints a page through the platform's print dialog without a nested main loop: the dialog is answered from
// its response signal, and the engine then prints with what the user chose. The choices carry over to the
// next print of the run.
#include <functional>

typedef struct _WebKitPrintOperation WebKitPrintOperation;
typedef struct _GtkWindow GtkWindow;

namespace tav {

class PagePrintJob {
  public:
    // Takes its own reference to the operation. `closed` runs once the dialog is gone, whatever the answer.
    static void start(WebKitPrintOperation* operation, GtkWindow* parent, std::function<void()> closed);
};

} // namespace tav
