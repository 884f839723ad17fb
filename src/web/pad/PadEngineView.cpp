#include "web/pad/PadEngineView.hpp"

#include "recipes/BuiltinRecipes.hpp"
#include "web/engine/CompositingChain.hpp"
#include "web/engine/PadWebProcessMap.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/engine/UserAgentText.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/engine/WebViewSettings.hpp"
#include "web/notifications/NotificationPermissions.hpp"
#include "web/pad/PageMessageBridge.hpp"
#include "web/stores/PadWebViewDataStores.hpp"
#include "web/stores/PadWebsiteDataStoreLegacy.hpp"

#include <webkit2/webkit2.h>

#include <memory>

namespace tav {

PadEngineView::PadEngineView(const WebRecords& records, const std::string& padID, const std::optional<WebPadInfo>& info,
                             const PadEngineView* opener)
    : records_(records),
      padID_(padID),
      cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {
    settings_ = GRef<WebKitSettings>::adopt(WebViewSettings::make());
    if (opener) {
        // A child's store comes with its related view; its scripts and handlers come with the opener's manager.
        context_ = opener->context_;
        ucm_ = opener->ucm_;
        chainSettings_ = opener->chainSettings_;
        chain_ = opener->chain_;
        // The engine cannot take a new window on another policy than its opener's.
        if (chain_->composited()) WebViewSettings::composite(settings_.get());
        makeRelatedView(*opener);
        joinChain();
        return;
    }
    chainSettings_ = settings_;
    chain_ = std::make_shared<CompositingChain>(!WebViewSettings::compositing());
    // The store is fixed when the engine view is made, so it is chosen first.
    PadRecipePtr cached = info ? records_.cachedRecipe(info->domainID) : nullptr;
    const auto prefs = info ? records_.workspacePrefs(info->workspaceID) : std::nullopt;
    const bool recordsPresent = info && cached && prefs;
    context_ = PadWebViewDataStores::shared().contextFor(
        chooseWebStore(recordsPresent, cached && cached->privateCookie, prefs ? prefs->privateMode : std::nullopt),
        info ? info->workspaceID : "");
    // Before the view, whose first web process asks for them.
    NotificationPermissions::attach(context_.get());
    ucm_ = GRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    if (recordsPresent) PageMessageBridge::installPageScripts(ucm_.get(), *info, *cached, padID_);
    view_ = GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(
        g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                       ucm_.get(), "settings", settings_.get(), nullptr))));
    joinChain();
}

PadEngineView::~PadEngineView() {
    cancel();
    leaveChain();
}

void PadEngineView::joinChain() {
    chainID_ = chain_->join(
        CompositingChain::Member{[view = view_.get()] { return webkit_web_view_is_loading(view) != FALSE; },
                                 [settings = settings_.get()] { WebViewSettings::composite(settings); }});
    loadingHandler_ =
        g_signal_connect_swapped(view_.get(), "notify::is-loading",
                                 G_CALLBACK(+[](CompositingChain* chain) { chain->loadingChanged(); }), chain_.get());
}

void PadEngineView::leaveChain() {
    if (!loadingHandler_) return;
    g_signal_handler_disconnect(view_.get(), loadingHandler_);
    loadingHandler_ = 0;
    chain_->leave(chainID_);
}

std::function<void()> PadEngineView::textFieldFocusedInChain() const {
    return [chain = chain_] { chain->textFieldFocused(); };
}

void PadEngineView::makeRelatedView(const PadEngineView& opener) {
    // The engine puts a page's new window into the opener's web process only while the opener's preferences that
    // a web process shares agree with the ones it copies for the window, which are those of the first view of the
    // chain; otherwise it hands the page a window without a process and crashes answering it. A sub pad keeps
    // element full screen off where its chain's first view, a main pad, has it on: the opener agrees with that
    // view while the new one is made.
    WebKitSettings* openerSettings = opener.settings_.get();
    const gboolean own = webkit_settings_get_enable_fullscreen(openerSettings);
    webkit_settings_set_enable_fullscreen(openerSettings, webkit_settings_get_enable_fullscreen(chainSettings_.get()));
    view_ = GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(
        g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener.view_.get(), "user-content-manager",
                                       ucm_.get(), "settings", settings_.get(), nullptr))));
    webkit_settings_set_enable_fullscreen(openerSettings, own);
}

void PadEngineView::applyPadSettings(const WebPadInfo& info, bool allowTransparency, bool enableFullScreen) {
    webkit_settings_set_enable_fullscreen(settings_.get(), info.isMainPad && enableFullScreen);
    webkit_settings_set_enable_developer_extras(settings_.get(), info.domainID != kIndexPageRecipeID);
    if (allowTransparency) {
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view_.get(), &clear);
    }
}

void PadEngineView::setUserAgent(const std::string& userAgent) {
    const std::string text = userAgentText(userAgent);
    webkit_settings_set_user_agent(settings_.get(), text.empty() ? nullptr : text.c_str());
}

void PadEngineView::joinPool(const RegisteredPad& pad) { PadWebProcessMap::add(ucm_.get(), &pad); }

void PadEngineView::leavePool(const RegisteredPad& pad) {
    if (!PadWebProcessMap::remove(ucm_.get(), &pad)) return;
    const auto info = records_.padInfo(padID_);
    PadRecipePtr recipe = info ? records_.cachedRecipe(info->domainID) : nullptr;
    if (info && recipe && recipe->workspaceCookie) PadWebsiteDataStoreLegacy::shared().remove(info->workspaceID);
    webkit_user_content_manager_remove_all_filters(ucm_.get());
    webkit_user_content_manager_remove_all_scripts(ucm_.get());
}

void PadEngineView::keepEphemeralCookies() {
    if (webkit_web_context_is_ephemeral(context_.get()))
        PadWebsiteDataStoreLegacy::shared().schedulePersist(context_.get());
}

void PadEngineView::evaluate(const std::string& script) {
    if (!live_) return;
    webkit_web_view_evaluate_javascript(view_.get(), script.c_str(), -1, nullptr, nullptr, cancellable_.get(), nullptr,
                                        nullptr);
}

void PadEngineView::evaluate(const std::string& script, std::function<void()> done) {
    if (!live_) return;
    webkit_web_view_evaluate_javascript(
        view_.get(), script.c_str(), -1, nullptr, nullptr, cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<std::function<void()>> then(static_cast<std::function<void()>*>(data));
            GError* failure = nullptr;
            const auto value = GRef<JSCValue>::adopt(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &failure));
            const GErrorBox error(failure);
            if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) (*then)();
        },
        new std::function<void()>(std::move(done)));
}

void PadEngineView::call(const std::string& body, GVariant* arguments, const char* world,
                         std::function<void(JSCValue*)> done) {
    const GVariantBox kept(arguments ? g_variant_ref_sink(arguments) : nullptr);
    if (!live_) return;
    webkit_web_view_call_async_javascript_function(
        view_.get(), body.c_str(), -1, kept.get(), world, nullptr, cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<std::function<void(JSCValue*)>> then(
                static_cast<std::function<void(JSCValue*)>*>(data));
            GError* failure = nullptr;
            const auto value = GRef<JSCValue>::adopt(
                webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &failure));
            const GErrorBox error(failure);
            if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) (*then)(value.get());
        },
        new std::function<void(JSCValue*)>(std::move(done)));
}

void PadEngineView::destroy() {
    live_ = false;
    leaveChain();
    webkit_web_view_stop_loading(view_.get());
    gtk_widget_destroy(GTK_WIDGET(view_.get()));
}

void PadEngineView::cancel() { g_cancellable_cancel(cancellable_.get()); }

} // namespace tav
