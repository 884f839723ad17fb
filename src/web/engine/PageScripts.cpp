#include "web/engine/PageScripts.hpp"

#include "platform/GOwned.hpp"

#include "platform/JsString.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "web/engine/PageMessageBudget.hpp"
#include "web/engine/PageScriptFiles.hpp"
#include "web/engine/SecurityOrigin.hpp"

#include <glib.h>

#include <algorithm>

namespace tav {

namespace {
// Names in the message world's window, out of the page's reach.
constexpr const char* kViewToken = "tavlorenView";
constexpr const char* kViewTokenTold = "tavlorenViewTold";
} // namespace

std::string workspaceIDWithout(const std::string& workspaceID, const std::string& id) {
    const GChars upper(g_utf8_strup(id.c_str(), -1));
    const std::string marker = std::string(upper ? upper.get() : "") + "__";
    std::string out = workspaceID;
    for (auto at = out.find(marker); at != std::string::npos; at = out.find(marker, at))
        out.erase(at, marker.size());
    return out;
}

std::string padIdentityScript(const std::string& padID, const std::string& workspaceID, const std::string& domainID,
                              bool isMainPad) {
    std::string script = "if (window.__pad != undefined) {\n";
    script += "    window.__pad.padIsMain = " + std::string(isMainPad ? "true" : "false") + ";\n";
    script += "    window.__pad.padID = " + jsStringLiteral(padID) + ";\n";
    script += "    window.__pad.workspaceID = " + jsStringLiteral(workspaceIDWithout(workspaceID, domainID)) + ";\n";
    script += "    window.__pad._padPrimaryIcon = undefined;\n";
    script += "}";
    return script;
}

std::string indexPagePrefsScript(const std::string& prefsJSON, const std::string& extraScript) {
    return "window.indexPagePrefs = " + prefsJSON + ";\n" + "var e = new Event('indexpageprefs');\n" + extraScript +
           "\nwindow.dispatchEvent(e);";
}

const std::string& notificationShimScript() {
    static const std::string script = pageScriptFile("notification-shim.js");
    return script;
}

const std::string& notificationPermissionScript() {
    static const std::string script = pageScriptFile("notification-permission.js");
    return script;
}

const std::string& serviceWorkerNotificationScript() {
    static const std::string script =
        pageScriptFile("service-worker-notifications.js", {{"TAV_WORKER_POST_EVENT", kWorkerPostEvent}});
    return script;
}

const std::string& messageBridgeScript() {
    // Runs in the message world: the page cannot replace what it calls here.
    // An oversized message is refused unread here, in the page's own process; the program only learns its
    // size, for its log. So is a message past the program's reading budget: held back here it never crosses
    // to the program, whose main loop would otherwise take in every message of a flood before dropping it.
    // Those dropped are told as a count, at most once a second. The page's bursts are half the program's: what
    // the page lets through may arrive bunched, up to a second late, and must still all be read.
    static const std::string script = [] {
        PageMessageBudget::Limits limits;
        limits.messageBurst /= 2;
        limits.byteBurst /= 2;
        auto number = [](double value) { return std::to_string(static_cast<long long>(value)); };
        return pageScriptFile("message-bridge.js",
                              {
                                  {"TAV_WORKER_POSTED_AT", kWorkerPostedAt},
                                  {"TAV_WORKER_POST_EVENT", kWorkerPostEvent},
                                  {"TAV_MAX_MESSAGE_CHARACTERS", std::to_string(kMaxPageMessageCharacters)},
                                  {"TAV_MESSAGES_PER_SECOND", number(limits.messagesPerSecond)},
                                  {"TAV_MESSAGE_BURST", number(limits.messageBurst)},
                                  {"TAV_TEXT_PER_SECOND", number(limits.bytesPerSecond)},
                                  {"TAV_TEXT_BURST", number(limits.byteBurst)},
                                  {"TAV_VIEW_TOKEN", kViewToken},
                                  {"TAV_VIEW_TOKEN_TOLD", kViewTokenTold},
                              });
    }();
    return script;
}

const std::string& viewTokenScript() {
    // Told again at each load event: the first word is kept.
    static const std::string script =
        pageScriptFile("view-token.js", {{"TAV_VIEW_TOKEN", kViewToken}, {"TAV_VIEW_TOKEN_TOLD", kViewTokenTold}});
    return script;
}

const std::string& editableFocusScript() {
    static const std::string script =
        pageScriptFile("editable-focus.js", {{"TAV_EDITABLE_FOCUS_HANDLER", kEditableFocusHandler}});
    return script;
}

std::vector<std::string> scriptHandlerNames(const std::optional<std::string>& recipeID) {
    if (recipeID == kIndexPageRecipeID)
        return {"openWorkspace",       "openLocalFile", "toggleSearchEngineMenu", "popAddCustomRecipe",
                "popupEditRecipeMenu", "addRecipe",     "removeRecipe",           "updateRecipe"};
    return {"pushNotification"};
}

bool isIndexPageMessage(const std::string& name) {
    const auto names = scriptHandlerNames(std::string(kIndexPageRecipeID));
    return std::find(names.begin(), names.end(), name) != names.end();
}

WebStoreChoice chooseWebStore(bool recordsPresent, bool privateCookie, std::optional<bool> privateMode) {
    if (!recordsPresent) return WebStoreChoice::defaultStore;
    if (privateCookie) return WebStoreChoice::nonPersistent;
    if (privateMode.value_or(false)) return WebStoreChoice::workspace;
    return WebStoreChoice::defaultStore;
}

LoadAction loadActionFor(const std::string& address) {
    const auto scheme = addressScheme(address);
    if (!scheme) return LoadAction::nothing;
    if (*scheme == "tavloren") return address == "tavloren:close" ? LoadAction::closePad : LoadAction::nothing;
    if (*scheme == "about") return LoadAction::nothing;
    if (*scheme == "file") return LoadAction::loadFile;
    return LoadAction::load;
}

bool padIsResponsive(bool engineResponsive, std::optional<int> threadCount) {
    return engineResponsive && (!threadCount || *threadCount < 128);
}

bool showsIndexPage(const std::optional<std::string>& currentURL, const std::string& indexPageURL) {
    if (!currentURL || indexPageURL.empty()) return false;
    const std::string shown = currentURL->substr(0, currentURL->find_first_of("?#"));
    return shown == indexPageURL;
}

} // namespace tav
