/*
 * Makes the content for pads, building web pages itself and delegating other kinds, and opens
 * addresses outside the program through GIO. It also answers record lookups from the stored state
 * and the recipe store.
 */
#include "web/WebContentFactory.hpp"

#include "platform/Log.hpp"
#include "recipes/RecipeStore.hpp"
#include "web/NavigationPolicy.hpp"
#include "web/PadWebView.hpp"

#include <gio/gio.h>

namespace tav {

WebContentFactory::WebContentFactory(WebPadEnvironment environment, PadContentFactory* others)
    : env_(environment), others_(others) {}

std::unique_ptr<PadContent> WebContentFactory::makeContent(
    PadContentKind kind, const std::string& padID, const std::string& domainID, bool hasConfiguration) {
    // Without a second factory, a kind other than web yields null, which callers must expect.
    if (kind != PadContentKind::web) return others_ ? others_->makeContent(kind, padID, domainID, hasConfiguration) : nullptr;
    return std::make_unique<PadWebView>(env_, padID, domainID);
}

std::optional<WebPadInfo> StoreWebRecords::padInfo(const std::string& padID) const {
    return storedweb::padInfo(padID);
}

std::optional<WebWorkspacePrefs> StoreWebRecords::workspacePrefs(const std::string& workspaceID) const {
    return storedweb::workspacePrefs(workspaceID);
}

PadRecipePtr StoreWebRecords::cachedRecipe(const std::string& domainID) const {
    // Bound by reference, so the lookup does not copy the whole cache.
    const auto& cache = RecipeStore::shared().recipeCache;
    auto it = cache.find(domainID);
    return it == cache.end() ? nullptr : it->second;
}

PadRecipePtr StoreWebRecords::recipeForDomain(const std::string& domainID) {
    return RecipeStore::shared().recipeForDomain(domainID, "");
}

bool StoreWebRecords::enableFullScreen() const { return storedweb::enableFullScreen(); }

std::string StoreWebRecords::indexPagePrefsJSON() const { return storedweb::indexPagePrefsJSON(); }

// Chooses by scheme and by whether the user clicked. Web addresses go to the default browser
// either way; a file address does so only after a click. Other schemes reach their default handler
// only after a click: a clicked mailto address opens the mail program, while the same address
// opened by script is logged and ignored.
void GioExternalOpener::open(const std::string& uri, bool byUserClick) {
    const auto scheme = addressScheme(uri);
    const bool web = scheme == "http" || scheme == "https";
    // A file address from the user's click goes to the browser too, never to the file type's handler.
    if (web || (scheme == "file" && byUserClick)) {
        // The handler for https stands for the default browser and is used for http and file
        // addresses as well. The returned reference is owned here and dropped after the launch.
        GAppInfo* browser = g_app_info_get_default_for_uri_scheme("https");
        if (!browser) {
            log::warning("no default browser to open " + uri);
            return;
        }
        // A single stack node is enough for a list of one address. The cast is needed because
        // GList data is not const; the string must outlive the call, which it does.
        GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
        GError* error = nullptr;
        if (!g_app_info_launch_uris(browser, &uris, nullptr, &error)) {
            log::warning("could not open " + uri + ": " + (error ? error->message : ""));
            g_clear_error(&error);
        }
        g_object_unref(browser);
        return;
    }
    if (!byUserClick) {
        log::info("page asked to open " + uri + " without a click; ignored");
        return;
    }
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
        log::warning("could not open " + uri + ": " + (error ? error->message : ""));
        g_clear_error(&error);
    }
}

} // namespace tav
