/*
 * Translates the engine's policy signal into the plain inputs of NavigationPolicy and carries the
 * outcome back. One handler receives both responses and navigations, and either path settles the
 * engine's decision before it returns. For navigations the side effects follow that decision:
 * clearing the shared flag, restoring the icon, then opening or loading an address. The flag
 * belongs to the creator of this object, so clearing it here is seen there too.
 */
#include "web/policy/PageNavigation.hpp"

#include "web/engine/EngineValues.hpp"
#include "web/engine/SecurityOrigin.hpp"
#include "web/policy/NavigationPolicy.hpp"
#include "web/stores/PadWebsiteDataStoreLegacy.hpp"

#include <webkit2/webkit2.h>

namespace tav {

// The environment, pad id and flag are held by reference and the view without a reference of its
// own, so all of them have to outlive this object.
PageNavigation::PageNavigation(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
                               WebKitWebContext* context, bool& openInBrowserFlag, std::function<void()> restoreIcon)
    : view_(view),
      env_(env),
      padID_(padID),
      context_(context),
      openInBrowserFlag_(openInBrowserFlag),
      restoreIcon_(std::move(restoreIcon)) {
    g_signal_connect(view_, "decide-policy", G_CALLBACK(decidePolicy), this);
}

PageNavigation::~PageNavigation() { disconnect(); }

// Removes the handlers registered with this object as their data. Without it the view would call
// into a destroyed object. A second call finds nothing to remove.
void PageNavigation::disconnect() { g_signal_handlers_disconnect_by_data(view_, this); }

bool PageNavigation::handOverToBrowser() {
    if (!openInBrowserFlag_) return false;
    const auto address = nonEmpty(webkit_web_view_get_uri(view_));
    // A window opened empty shows "about:blank" first; the address the page sets afterwards is the real one.
    if (!address || addressScheme(*address) == "about") return false;
    // Cleared before the calls out, so a navigation they set off does not see the flag again.
    // Nothing of this object is read after the pad is closed.
    openInBrowserFlag_ = false;
    env_.opener.open(*address, false);
    env_.host.closePad(padID_, true);
    return true;
}

// The untyped decision and the int stand in for the engine's types, which keeps its headers out of
// the class declaration.
int PageNavigation::decidePolicy(WebKitWebView*, void* decision, int type, PageNavigation* self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        self->decideResponse(decision);
    else
        self->decideNavigation(decision, type);
    // TRUE stops further handling of the signal, so the method called above has to use, ignore or
    // download the decision itself.
    return TRUE;
}

void PageNavigation::decideResponse(void* rawDecision) {
    auto* decision = static_cast<WebKitPolicyDecision*>(rawDecision);
    auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(responseDecision);
    // An ephemeral context writes nothing to disk by itself, so a save is scheduled with each
    // response.
    if (webkit_web_context_is_ephemeral(context_)) PadWebsiteDataStoreLegacy::shared().schedulePersist(context_);
    ResponseInput input;
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    // The engine gives no headers for a response that did not come over HTTP, and their absence
    // serves as the test.
    input.isHTTP = headers != nullptr;
    if (headers) input.contentDisposition = nonEmpty(soup_message_headers_get_one(headers, "Content-Disposition"));
    input.mimeTypeSupported = webkit_response_policy_decision_is_mime_type_supported(responseDecision);
    input.mimeType = nonEmpty(webkit_uri_response_get_mime_type(response));
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    if (tav::decideResponse(input) == PolicyDecision::download)
        webkit_policy_decision_download(decision);
    else
        webkit_policy_decision_use(decision);
}

void PageNavigation::decideNavigation(void* rawDecision, int type) {
    auto* decision = static_cast<WebKitPolicyDecision*>(rawDecision);
    const auto info = env_.records.padInfo(padID_);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    NavigationInput input;
    switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        input.kind = NavigationKind::linkActivated;
        break;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        input.kind = NavigationKind::backForward;
        break;
    default:
        input.kind = NavigationKind::other;
        break;
    }
    // The other type that arrives here is a new-window action, which has no frame to load into.
    input.hasTargetFrame = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION;
    input.controlHeld = (webkit_navigation_action_get_modifiers(action) & GDK_CONTROL_MASK) != 0;
    input.mouseButton = webkit_navigation_action_get_mouse_button(action);
    input.address = nonEmpty(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    input.userGesture = webkit_navigation_action_is_user_gesture(action);
    input.currentPageURL = nonEmpty(webkit_web_view_get_uri(view_));

    NavigationContext context;
    PadRecipePtr recipe = info ? env_.records.cachedRecipe(info->domainID) : nullptr;
    const auto prefs = info ? env_.records.workspacePrefs(info->workspaceID) : std::nullopt;
    // Without a pad record the recipe and preferences are not looked up, so one missing record is
    // enough to make the rules cancel.
    context.recordsPresent = info && recipe && prefs;
    if (context.recordsPresent) {
        context.alwaysOpenExternal = prefs->alwaysOpenExternal;
        context.rules = recipe->urlRules;
        context.recipeID = recipe->id.value_or("");
    }
    // Passed as a copy; the rules only report that the flag was used, and the shared one is
    // cleared below.
    context.openInBrowserFlag = openInBrowserFlag_;

    const NavigationOutcome outcome = tav::decideNavigation(input, context);
    switch (outcome.decision) {
    case PolicyDecision::cancel:
        webkit_policy_decision_ignore(decision);
        break;
    case PolicyDecision::allow:
        webkit_policy_decision_use(decision);
        break;
    case PolicyDecision::download:
        webkit_policy_decision_download(decision);
        break;
    }
    if (outcome.consumeFlag) openInBrowserFlag_ = false;
    // The history position moves when the navigation commits; the icon of the new depth is restored then.
    if (outcome.restoreIcon) restoreIcon_();
    if (outcome.openExternal) env_.opener.open(*outcome.openExternal, outcome.openExternalByUserClick);
    // This load comes back through the policy signal, but not as a link click, so it is allowed
    // without meeting the rules again and cannot loop.
    if (outcome.loadHere) webkit_web_view_load_uri(view_, outcome.loadHere->c_str());
    if (outcome.openSubPad) env_.host.openSubPad(padID_, context.recipeID, *outcome.openSubPad, std::nullopt, nullptr);
}

} // namespace tav
