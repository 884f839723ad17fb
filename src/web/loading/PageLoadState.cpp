#include "web/loading/PageLoadState.hpp"

#include "platform/Log.hpp"
#include "platform/TextBound.hpp"
#include "web/engine/EngineValues.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/loading/LoadErrorPage.hpp"
#include "web/policy/NavigationPolicy.hpp"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

double steadySeconds() { return static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC; }

} // namespace

struct PageLoadState::Signals {
    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, PageLoadState* self) {
        if (event == WEBKIT_LOAD_STARTED) {
            self->loadStarted();
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            self->pageShown_ = !self->loadingErrorPage_;
            self->events_.committed();
        } else if (event == WEBKIT_LOAD_FINISHED) {
            // A failed load reports "finished" as well; only a load that did not fail counts, and the status
            // page never counts as the pad's page having loaded.
            if (!self->loadFailed_ && self->registered_ && !self->loadingErrorPage_) self->events_.finished();
        }
    }
    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error, PageLoadState* self) {
        const char* domain = error ? g_quark_to_string(error->domain) : nullptr;
        self->loadFailed(event, domain ? domain : "", error ? error->code : 0, uri ? uri : "",
                         error && error->message ? error->message : "");
        // Handled: the engine would otherwise replace the pad's page with its own error page.
        return TRUE;
    }
    static gboolean loadFailedWithTLSErrors(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags flags,
                                            PageLoadState*) {
        log::warning("refused certificate of " + log::address(uri ? uri : "") + " (flags " +
                     std::to_string(static_cast<int>(flags)) + ")");
        // Not handled: the load fails like any other and the pad is marked errored.
        return FALSE;
    }
    static void webProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, PageLoadState* self) {
        self->webProcessEnded(reason == WEBKIT_WEB_PROCESS_CRASHED                 ? WebProcessEnd::crashed
                              : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? WebProcessEnd::memoryLimit
                                                                                   : WebProcessEnd::ended);
    }
};

PageLoadState::PageLoadState(WebKitWebView* view, WebPadHost& host, PagesAfterRestart& restart,
                             const std::string& padID, bool registered, Events events)
    : view_(view),
      host_(host),
      restart_(restart),
      padID_(padID),
      registered_(registered),
      events_(std::move(events)) {
    g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::loadFailed), this);
    g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(Signals::loadFailedWithTLSErrors), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
    if (registered_) g_signal_connect(view_, "web-process-terminated", G_CALLBACK(Signals::webProcessTerminated), this);
}

PageLoadState::~PageLoadState() { stop(); }

void PageLoadState::stop() {
    cancelBringBack();
    g_signal_handlers_disconnect_by_data(view_, this);
}

void PageLoadState::cancelBringBack() {
    if (bringBackSource_) g_source_remove(bringBackSource_);
    bringBackSource_ = 0;
}

bool PageLoadState::holdsLoad(const std::string& address) {
    if (!registered_) return false;
    const double now = steadySeconds();
    const bool first = !loadAsked_;
    loadAsked_ = true;
    if (const auto until = first ? restart_.firstLoadAt(now) : std::nullopt) {
        recovery_.holdFirstLoad(now, *until);
        log::warning("pad " + padID_ + " loads its page in " + std::to_string(std::lround(*until - now)) +
                     " s: the program came back after a crash");
        waitToLoad(address, programRestartReason(), now, *until);
        return true;
    }
    const auto at = recovery_.loadAsked(now);
    if (!at) {
        cancelBringBack();
        return false;
    }
    // What comes back is what was asked for last, as soon as it may.
    errorPageAddress_ = address;
    if (!bringBackSource_ || *at < bringBackTime_) bringBackAt(now, *at);
    return true;
}

bool PageLoadState::dueToComeBack() const { return recovery_.due(steadySeconds()); }

void PageLoadState::bringBackAt(double now, double at) {
    cancelBringBack();
    bringBackTime_ = at;
    bringBackSource_ = g_timeout_add(
        static_cast<guint>(std::max(0.0, at - now) * 1000),
        [](gpointer data) {
            auto* self = static_cast<PageLoadState*>(data);
            self->bringBackSource_ = 0;
            self->recovery_.broughtBack(steadySeconds());
            if (!self->errorPageAddress_.empty()) self->events_.load(self->errorPageAddress_);
            return G_SOURCE_REMOVE;
        },
        this);
}

std::optional<std::string> PageLoadState::addressToRetry() const {
    // Reloading the status page would only load the status page again; the address it stands for is tried.
    if (!pageShown_ && !errorPageAddress_.empty()) return errorPageAddress_;
    return std::nullopt;
}

void PageLoadState::loadStarted() {
    loadFailed_ = false;
    loadingErrorPage_ = errorPageRequested_;
    errorPageRequested_ = false;
    // Only the page itself in a new process answers again; the page that tells why does not count. Loaded by
    // another road (the history), it is not brought back a second time.
    if (!loadingErrorPage_) {
        recovery_.broughtBack(steadySeconds());
        cancelBringBack();
    }
    if (!registered_ || loadingErrorPage_) return;
    events_.started();
}

void PageLoadState::loadFailed(int event, const std::string& errorDomain, int code, const std::string& failingURI,
                               const std::string& reason) {
    loadFailed_ = true;
    // The status page itself failing is left at that: showing it again could go round for ever.
    if (!registered_ || loadingErrorPage_) return;
    const bool provisional = event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED;
    if (provisional && !failingURI.empty() && events_.loadingAgain(failingURI, errorDomain, code)) return;
    if (provisional && loadFailureMarksErrored(code)) host_.padLoadFailed(padID_);
    // A page already shown stays; a pad with nothing to show tells why.
    if (provisional && !pageShown_ && !failingURI.empty() && loadFailureIsShown(errorDomain, code))
        showStatusPage(failingURI, loadErrorPage(failingURI, reason));
}

void PageLoadState::showStatusPage(const std::string& address, const std::string& html) {
    errorPageAddress_ = address;
    errorPageRequested_ = true;
    // Shown under the failed address, so the view's address (and with it the pad's stored one) stays what
    // the user asked for.
    webkit_web_view_load_alternate_html(view_, html.c_str(), address.c_str(), nullptr);
}

void PageLoadState::webProcessEnded(WebProcessEnd end) {
    const double now = steadySeconds();
    const double pause = recovery_.died(now);
    const std::string reason = webProcessEndReason(end);
    const std::string address = pageShown_ || errorPageAddress_.empty()
                                    ? nonEmpty(webkit_web_view_get_uri(view_)).value_or("")
                                    : errorPageAddress_;
    log::warning("web process of pad " + padID_ + " ended (" + text_bound::shown(log::address(address)) +
                 "): " + reason + " Loading it again in " + std::to_string(static_cast<int>(pause)) + " s");
    cancelBringBack();
    if (address.empty()) return;
    // Nothing of the page is on screen any more: the page that died is the one a reload brings back, even when
    // it is not the pad's stored address, and a load of it that fails shows why.
    pageShown_ = false;
    waitToLoad(address, reason, now, now + pause);
}

void PageLoadState::waitToLoad(const std::string& address, const std::string& reason, double now, double until) {
    errorPageAddress_ = address;
    // No process is started to tell it: the view says so itself for the whole pause.
    events_.stopped(address, reason, static_cast<int>(std::lround(until - now)));
    bringBackAt(now, until);
}

} // namespace tav
