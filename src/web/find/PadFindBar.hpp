#pragma once
// Finding text in one pad's page: a bar over the page's find controller, laid over the top of the view
// (left-aligned), driven by the pad's find menu items and keys as well as its own field and buttons.
#include "platform/GOwned.hpp"

#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace tav {

class PadFindBar {
  public:
    explicit PadFindBar(WebKitWebView* view);
    ~PadFindBar();
    PadFindBar(const PadFindBar&) = delete;
    PadFindBar& operator=(const PadFindBar&) = delete;

    GtkWidget* widget() const { return bar_.get(); }
    bool visible() const { return visible_; }
    void show();
    // Ends the search and gives the page the focus.
    void hide();
    void next();
    void previous();
    void search(const std::string& text);
    void useSelection();
    // Find menu item tags: 1 show, 2 next, 3 previous, 7 use the selection, 11 hide; others do nothing.
    void perform(int tag);
    // The view is going: stop talking to it.
    void detach();

  private:
    WebKitWebView* view_;
    GRef<GtkWidget> bar_;
    GtkWidget* entry_ = nullptr;
    bool visible_ = false;
};

} // namespace tav
