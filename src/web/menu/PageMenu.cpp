/*
 * Connects one view's context menu to the program's commands. When the menu opens, the signal
 * handler reads the link under the pointer and extend() adds the items; a chosen item comes back
 * to run(), which passes it to the host, the zoom code or the clipboard. A life token shared with
 * the item callbacks stops them once disconnect() has run.
 */
#include "web/menu/PageMenu.hpp"

#include "recipes/BuiltinRecipes.hpp"
#include "web/engine/EngineValues.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/menu/EngineContextMenu.hpp"

#include <webkit2/webkit2.h>

namespace tav {

struct PageMenu::Signals {
    static gboolean contextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                                PageMenu* self) {
        const char* link =
            webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
        self->extend(menu, nonEmpty(link));
        // FALSE lets the engine go on and show the menu; TRUE would suppress it.
        return FALSE;
    }
    // Clears only the flag; link_ stays, so a command that runs after the menu has closed still
    // finds its link.
    static void dismissed(WebKitWebView*, PageMenu* self) { self->linkMenuOpen_ = false; }
};

// The environment and the pad ID are kept as references, so both must outlive this object.
PageMenu::PageMenu(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
                   std::function<void(const std::string& link)> openLinkOutside)
    : view_(view),
      env_(env),
      padID_(padID),
      openLinkOutside_(std::move(openLinkOutside)) {
    g_signal_connect(view_, "context-menu", G_CALLBACK(Signals::contextMenu), this);
    g_signal_connect(view_, "context-menu-dismissed", G_CALLBACK(Signals::dismissed), this);
}

PageMenu::~PageMenu() { disconnect(); }

void PageMenu::disconnect() {
    // Handlers are matched by their data pointer, so a second call from the destructor finds none
    // left. The view must still exist then.
    g_signal_handlers_disconnect_by_data(view_, this);
    alive_.end();
}

void PageMenu::copyURL() {
    const auto address = nonEmpty(webkit_web_view_get_uri(view_));
    if (!alive_.ended() && address)
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                               PageContextMenu::copiedText(*address).c_str(), -1);
}

void PageMenu::extend(WebKitContextMenu* menu, const std::optional<std::string>& link) {
    link_ = link;
    const auto info = env_.records.padInfo(padID_);
    // The index page keeps the engine's menu.
    if (!info || info->domainID == kIndexPageRecipeID) return;
    // The callback can outlive this object with the menu, so it carries its own watch and checks
    // that before using `this`.
    linkMenuOpen_ = EngineContextMenu::extend(menu, [this, alive = alive_.watch()](PageMenuCommand command) {
        if (!alive.ended()) run(command);
    });
}

void PageMenu::run(PageMenuCommand command) {
    switch (command) {
    case PageMenuCommand::openLinkInExternalBrowser:
        if (link_) openLinkOutside_(*link_);
        return;
    case PageMenuCommand::zoomIn:
        return stepPadZoom(env_.records, env_.host, padID_, ZoomStep::in);
    case PageMenuCommand::zoomOut:
        return stepPadZoom(env_.records, env_.host, padID_, ZoomStep::out);
    case PageMenuCommand::resetZoom:
        return stepPadZoom(env_.records, env_.host, padID_, ZoomStep::reset);
    case PageMenuCommand::openPageInExternalBrowser:
        return env_.host.openCurrPageInExternalBrowser(padID_);
    case PageMenuCommand::copyURL:
        return copyURL();
    }
}

} // namespace tav
