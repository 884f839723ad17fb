#pragma once
// "Clear Cache" and "Clear Cookies" on the program's default website data; private workspaces keep theirs.
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

class WebCacheCleaner {
public:
    WebCacheCleaner() = delete;
    // Every kind of website data but cookies, one removal per record, fire and forget.
    static void clean();
    static void clean(WebKitWebContext* context);
};

class CookieHelper {
public:
    CookieHelper() = delete;
    static void clearAllCookies();
    // cookiesItem: the old cookie item in the application's folder, deleted as well.
    static void clearAllCookies(WebKitWebContext* context, const std::string& cookiesItem);
};

} // namespace tav
