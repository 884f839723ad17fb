#pragma once
// "Clear Cookies": every cookie of the program's default store and the old cookie item go; private
// workspaces keep theirs.
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

class CookieHelper {
  public:
    CookieHelper() = delete;
    static void clearAllCookies();
    // cookiesItem: the old cookie item in the application's folder, deleted as well.
    static void clearAllCookies(WebKitWebContext* context, const std::string& cookiesItem);
};

} // namespace tav
