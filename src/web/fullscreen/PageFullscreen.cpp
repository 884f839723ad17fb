/*
 * Moves a pad's view into a full-screen window on the engine's enter signal and tells the host.
 * The leave signal only warns that window; inFullscreen_ and the host are reset later, by its
 * exited callback, once the view is back in home_.
 */
#include "web/fullscreen/PageFullscreen.hpp"

#include "web/engine/WebPadServices.hpp"
#include "web/fullscreen/FullscreenHostWindow.hpp"

#include <webkit2/webkit2.h>

namespace tav {

struct PageFullscreen::Signals {
    static gboolean enter(WebKitWebView*, PageFullscreen* self) {
        // Done before the signal returns, so the view already sits in its own window when the
        // engine makes its toplevel full screen. FALSE lets the engine go on.
        self->enter();
        return FALSE;
    }
    static gboolean leave(WebKitWebView*, PageFullscreen* self) {
        if (self->window_) self->window_->willExit();
        return FALSE;
    }
};

PageFullscreen::PageFullscreen(WebKitWebView* view, GtkWidget* home, WebPadHost& host, const std::string& padID)
    : view_(view),
      home_(home),
      host_(host),
      padID_(padID) {
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(Signals::enter), this);
    g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(Signals::leave), this);
}

PageFullscreen::~PageFullscreen() { stop(); }

bool PageFullscreen::holdsView() const { return window_ && window_->holdsView(); }

void PageFullscreen::stop() {
    // Signals go first, so no late enter can build a new window.
    g_signal_handlers_disconnect_by_data(view_, this);
    window_.reset();
}

void PageFullscreen::enter() {
    inFullscreen_ = true;
    host_.setPadFullscreen(padID_, true);
    if (!window_)
        window_ = std::make_unique<FullscreenHostWindow>(
            GTK_WIDGET(view_), home_,
            FullscreenHostWindow::Events{[this] {
                                             inFullscreen_ = false;
                                             host_.setPadFullscreen(padID_, false);
                                         },
                                         [this] { host_.scheduleLoseFocusAction(); }});
    window_->enter();
}

} // namespace tav
