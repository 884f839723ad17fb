#pragma once
// A find bar over the page's find controller, laid over the top of the view (left-aligned).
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

    GtkWidget* widget() const { return bar_; }
    bool visible() const { return visible_; }
    void show();
    // Ends the search and gives the page the focus.
    void hide();
    void next();
    void previous();
    void search(const std::string& text);
    void useSelection();
    // The view is going: stop talking to it.
    void detach();

  private:
    WebKitWebView* view_;
    GtkWidget* bar_ = nullptr;
    GtkWidget* entry_ = nullptr;
    bool visible_ = false;
};

} // namespace tav
