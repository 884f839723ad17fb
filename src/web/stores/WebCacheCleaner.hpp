#pragma once
// "Clear Cache": every kind of website data but cookies goes from the program's default store; private
// workspaces keep theirs.

typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

class WebCacheCleaner {
  public:
    WebCacheCleaner() = delete;
    // Every kind of website data but cookies, one removal per record, fire and forget.
    static void clean();
    static void clean(WebKitWebContext* context);
};

} // namespace tav
