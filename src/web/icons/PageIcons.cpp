/*
 * Sends the engine's favicon address for a page to the host as the pad's icon and stores it under
 * the current length of the back list. After restoreAtNextCommit(), the next commit looks in that
 * store with the new length and sends what it finds. Both paths depend on the view's history being
 * current when they run.
 */
#include "web/icons/PageIcons.hpp"

#include "platform/GOwned.hpp"
#include "web/engine/EngineValues.hpp"
#include "web/engine/SecurityOrigin.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/policy/NavigationPolicy.hpp"

#include <webkit2/webkit2.h>

namespace tav {

namespace {
bool isHttpPage(const std::optional<std::string>& url) {
    if (!url) return false;
    const auto scheme = addressScheme(*url);
    return scheme == "http" || scheme == "https";
}
} // namespace

PageIcons::PageIcons(WebKitWebView* view, WebKitWebContext* context, WebPadHost& host, const std::string& padID)
    : view_(view),
      context_(context),
      host_(host),
      padID_(padID) {
    g_signal_connect(view_, "notify::favicon", G_CALLBACK(faviconChanged), this);
}

PageIcons::~PageIcons() { disconnect(); }

void PageIcons::disconnect() { g_signal_handlers_disconnect_by_data(view_, this); }

void PageIcons::committed() {
    // The request serves one commit; commits without one leave the icon alone.
    if (!restorePending_) return;
    restorePending_ = false;
    if (auto icon = iconForBackListLength(cache_, backListLength())) host_.updatePadInfo(padID_, *icon, true);
}

int PageIcons::backListLength() const {
    // The list itself is the caller's to free, its items are not, hence g_list_free.
    const GBox<GList, g_list_free> back(
        webkit_back_forward_list_get_back_list(webkit_web_view_get_back_forward_list(view_)));
    return static_cast<int>(g_list_length(back.get()));
}

void PageIcons::record(const std::string& icon) {
    host_.updatePadInfo(padID_, icon, true);
    // With two pages behind the current one the key is 2; a later icon at that depth replaces it.
    cache_[backListLength()] = icon;
}

void PageIcons::faviconChanged(WebKitWebView*, void*, PageIcons* self) {
    const auto page = nonEmpty(webkit_web_view_get_uri(self->view_));
    if (!page) return;
    WebKitFaviconDatabase* database = webkit_web_context_get_favicon_database(self->context_);
    if (!database) return;
    const GChars found(webkit_favicon_database_get_favicon_uri(database, page->c_str()));
    const std::optional<std::string> icon = nonEmpty(found.get());
    if (!icon) return;
    if (addressScheme(*icon) == "file") {
        const GChars path(g_filename_from_uri(icon->c_str(), nullptr, nullptr));
        if (path && g_file_test(path.get(), G_FILE_TEST_EXISTS)) self->record(*icon);
        return;
    }
    // The page's scheme counts here, not the icon's: a web icon on a file page is ignored.
    if (isHttpPage(page)) self->record(*icon);
}

} // namespace tav
