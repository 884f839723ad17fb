#pragma once
// The icon of one pad's page: the engine's favicon of the page becomes the pad's icon (a local file only
// while it exists), kept per history depth, so going back or forward shows the icon of the page reached.
#include <map>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

class WebPadHost;

class PageIcons {
  public:
    PageIcons(WebKitWebView* view, WebKitWebContext* context, WebPadHost& host, const std::string& padID);
    ~PageIcons();
    PageIcons(const PageIcons&) = delete;
    PageIcons& operator=(const PageIcons&) = delete;

    // The history position moves when the navigation commits; the icon of the new depth is restored then.
    void restoreAtNextCommit() { restorePending_ = true; }
    void committed();
    void disconnect();

  private:
    static void faviconChanged(WebKitWebView*, void*, PageIcons* self);
    int backListLength() const;
    void record(const std::string& icon);

    WebKitWebView* view_;
    WebKitWebContext* context_;
    WebPadHost& host_;
    const std::string& padID_;
    bool restorePending_ = false;
    std::map<int, std::string> cache_;
};

} // namespace tav
