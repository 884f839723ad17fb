#include "web/pad/ViewChain.hpp"

#include "web/engine/PageScripts.hpp"
#include "web/engine/WebViewSettings.hpp"
#include "web/stores/PadWebViewDataStores.hpp"
#include "web/stores/PadWebsiteDataStoreLegacy.hpp"

#include <webkit2/webkit2.h>

#include <algorithm>

namespace tav {

std::shared_ptr<ViewChain> ViewChain::make(const WebPadEnvironment& env, const std::string& padID,
                                           const std::optional<WebPadInfo>& info,
                                           const std::optional<std::string>& recipeID) {
    // The store is fixed when the first view is made, so it is chosen first.
    PadRecipePtr cached = info ? env.records.cachedRecipe(info->domainID) : nullptr;
    const auto prefs = info ? env.records.workspacePrefs(info->workspaceID) : std::nullopt;
    const bool recordsPresent = info && cached && prefs;
    Engine engine{
        .context = PadWebViewDataStores::shared().contextFor(
            chooseWebStore(recordsPresent, cached && cached->privateCookie, prefs ? prefs->privateMode : std::nullopt),
            info ? info->workspaceID : ""),
        .contentManager = GRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new()),
        .firstSettings = GRef<WebKitSettings>::adopt(WebViewSettings::make()),
        .compositingChoice = !WebViewSettings::compositing(),
    };
    // Before the first view, whose first web process asks for them.
    env.notificationPermissions.attach(engine.context.get());
    if (recordsPresent) PageMessageBridge::installPageScripts(engine.contentManager.get(), *info, *cached, padID);
    auto chain = std::make_shared<ViewChain>(env.notificationPermissions, std::move(engine));
    if (info)
        chain->bridge_ = std::make_unique<PageMessageBridge>(
            chain->engine_.contentManager.get(), env, recipeID,
            PageMessageBridge::Listeners{
                [self = chain.get()](const std::string& token) { return self->speaker(token); },
                [self = chain.get()] { self->textFieldFocused(); }});
    return chain;
}

ViewChain::ViewChain(NotificationPermissions& permissions, Engine engine)
    : permissions_(permissions),
      engine_(std::move(engine)) {
    permissions_.enter(*this);
}

ViewChain::~ViewChain() { permissions_.leave(*this); }

GRef<WebKitWebView> ViewChain::makeView(WebKitSettings* settings, WebKitWebView* opener) const {
    if (composited_) WebViewSettings::composite(settings);
    if (!opener)
        return GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", engine_.context.get(), "user-content-manager",
                         engine_.contentManager.get(), "settings", settings, nullptr))));
    // The engine puts a page's new window into the opener's web process only while the opener's preferences that
    // a web process shares agree with the ones it copies for the window, which are those of the first view of the
    // chain; otherwise it hands the page a window without a process and crashes answering it. A sub pad keeps
    // element full screen off where its chain's first view, a main pad, has it on: the opener agrees with that
    // view while the new one is made.
    WebKitSettings* openerSettings = webkit_web_view_get_settings(opener);
    const gboolean own = webkit_settings_get_enable_fullscreen(openerSettings);
    webkit_settings_set_enable_fullscreen(openerSettings,
                                          webkit_settings_get_enable_fullscreen(engine_.firstSettings.get()));
    auto view = GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(
        g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener, "user-content-manager",
                                       engine_.contentManager.get(), "settings", settings, nullptr))));
    webkit_settings_set_enable_fullscreen(openerSettings, own);
    return view;
}

std::string ViewChain::join(Member member) {
    const GChars token(g_uuid_string_random());
    members_.emplace_back(token.get(), std::move(member));
    return token.get();
}

void ViewChain::leave(const std::string& token) {
    const auto found = std::ranges::find(members_, token, &decltype(members_)::value_type::first);
    if (found == members_.end()) return;
    const RegisteredPad* pad = found->second.pad;
    members_.erase(found);
    if (pad && std::ranges::none_of(members_, [](const auto& entry) { return entry.second.pad != nullptr; }))
        lastPadLeft(*pad);
    settle();
}

void ViewChain::lastPadLeft(const RegisteredPad& pad) {
    const WebRecords& records = pad.records();
    const auto info = records.padInfo(pad.padID());
    PadRecipePtr recipe = info ? records.cachedRecipe(info->domainID) : nullptr;
    if (info && recipe && recipe->workspaceCookie) PadWebsiteDataStoreLegacy::shared().remove(info->workspaceID);
    bridge_.reset();
}

std::optional<PageMessageBridge::Speaker> ViewChain::speaker(const std::string& token) const {
    const auto found = std::ranges::find(members_, token, &decltype(members_)::value_type::first);
    if (found == members_.end() || !found->second.pad) return std::nullopt;
    const Member& member = found->second;
    return PageMessageBridge::Speaker{member.pad->padID(), member.viewHash, member.isIndexPad, member.pad->padURL()};
}

std::vector<const RegisteredPad*> ViewChain::pads() const {
    std::vector<const RegisteredPad*> pads;
    for (const auto& [token, member] : members_)
        if (member.pad) pads.push_back(member.pad);
    return pads;
}

void ViewChain::textFieldFocused() {
    wanted_ = true;
    settle();
}

void ViewChain::loadingChanged() { settle(); }

void ViewChain::settle() {
    if (!engine_.compositingChoice || !wanted_ || composited_ || members_.empty()) return;
    if (std::ranges::any_of(members_, [](const auto& entry) { return entry.second.loading(); })) return;
    composited_ = true;
    // A member's switch runs no page code, so the list stays as it is while it is walked.
    for (const auto& [token, member] : members_)
        member.composite();
}

void ViewChain::keepEphemeralCookies() const {
    if (webkit_web_context_is_ephemeral(engine_.context.get()))
        PadWebsiteDataStoreLegacy::shared().schedulePersist(engine_.context.get());
}

} // namespace tav
