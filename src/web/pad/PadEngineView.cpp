/*
 * Wraps one WebKit view made by a shared ViewChain, with its settings, its place in the chain and
 * its script calls. A view without an opener takes the chain's first settings; one with an opener
 * gets new settings and is made from the opener's view. The script calls share one cancellable, so
 * a single cancel() keeps all their callbacks from reporting back.
 */
#include "web/pad/PadEngineView.hpp"

#include "recipes/BuiltinRecipes.hpp"
#include "web/engine/UserAgentText.hpp"
#include "web/engine/WebViewSettings.hpp"
#include "web/pad/ViewChain.hpp"

#include <webkit2/webkit2.h>

#include <memory>

namespace tav {

PadEngineView::PadEngineView(std::shared_ptr<ViewChain> chain, const PadEngineView* opener)
    : chain_(std::move(chain)),
      cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {
    settings_ = opener ? GRef<WebKitSettings>::adopt(WebViewSettings::make()) : chain_->firstSettings();
    view_ = chain_->makeView(settings_.get(), opener ? opener->view() : nullptr);
}

PadEngineView::~PadEngineView() {
    cancel();
    leaveChain();
}

WebKitWebContext* PadEngineView::context() const { return chain_->context(); }

void PadEngineView::joinChain(const RegisteredPad* pad, std::int64_t viewHash, bool isIndexPad) {
    // The two functions hold plain pointers to the view and its settings, so the member must leave
    // the chain before these are released; the destructor sees to that.
    messageToken_ = chain_->join(ViewChain::Member{
        pad, viewHash, isIndexPad, [view = view_.get()] { return webkit_web_view_is_loading(view) != FALSE; },
        [settings = settings_.get()] { WebViewSettings::composite(settings); }});
    loadingHandler_ =
        g_signal_connect_swapped(view_.get(), "notify::is-loading",
                                 G_CALLBACK(+[](ViewChain* chain) { chain->loadingChanged(); }), chain_.get());
}

void PadEngineView::leaveChain() {
    // Zero means never joined or already left, so a second call does nothing.
    if (!loadingHandler_) return;
    g_signal_handler_disconnect(view_.get(), loadingHandler_);
    loadingHandler_ = 0;
    chain_->leave(messageToken_);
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
    // Null makes WebKit use its default user agent.
    webkit_settings_set_user_agent(settings_.get(), text.empty() ? nullptr : text.c_str());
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
            // Takes back the function allocated for this call, so it is freed even when the call
            // was cancelled.
            const std::unique_ptr<std::function<void()>> then(static_cast<std::function<void()>*>(data));
            GError* failure = nullptr;
            const auto value = GRef<JSCValue>::adopt(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &failure));
            const GErrorBox error(failure);
            // Only a cancelled call skips the function: a script that throws still counts as done.
            if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) (*then)();
        },
        new std::function<void()>(std::move(done)));
}

void PadEngineView::call(const std::string& body, GVariant* arguments, const char* world,
                         std::function<void(JSCValue*)> done) {
    // Takes over a floating reference before the live_ test, so the arguments are released even
    // when no call is made.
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
            // A script that failed hands on null, so the receiver must expect it.
            if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) (*then)(value.get());
        },
        new std::function<void(JSCValue*)>(std::move(done)));
}

void PadEngineView::destroy() {
    // Cleared first, so a script requested while the widget is being destroyed is dropped, without
    // its function being run.
    live_ = false;
    webkit_web_view_stop_loading(view_.get());
    gtk_widget_destroy(GTK_WIDGET(view_.get()));
}

// The cancellable is not reset, so calls begun after this end as cancelled too.
void PadEngineView::cancel() { g_cancellable_cancel(cancellable_.get()); }

} // namespace tav
