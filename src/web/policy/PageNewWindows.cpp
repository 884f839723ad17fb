#include "web/policy/PageNewWindows.hpp"

#include "platform/Log.hpp"
#include "web/engine/EngineValues.hpp"

#include <glibmm/main.h>
#include <webkit2/webkit2.h>

#include <utility>

namespace tav {

struct PageNewWindows::Signals {
    static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, PageNewWindows* self) {
        // As browsers do: a page that answers one click with a loop of window.open gets a single window.
        if (webkit_navigation_action_is_user_gesture(action)) {
            if (self->gestureSpent_) {
                log::info("page asked for another new window on the same click in pad " + self->padID_ + "; refused");
                return nullptr;
            }
            self->gestureSpent_ = true;
        }
        WebKitURIRequest* uriRequest = webkit_navigation_action_get_request(action);
        const char* uri = uriRequest ? webkit_uri_request_get_uri(uriRequest) : nullptr;
        const auto opened = self->open(uri ? std::optional<std::string>(uri) : std::nullopt,
                                       webkit_navigation_action_is_user_gesture(action));
        return opened ? GTK_WIDGET(opened->view) : nullptr;
    }
    static void readyToShow(WebKitWebView*, PageNewWindows* self) {
        if (!self->requestedWindow_) return;
        const Rect frame = newWindowFrame(*self->requestedWindow_);
        self->requestedWindow_.reset();
        if (frame != Rect{}) self->env_.host.applyRequestedFrame(self->padID_, self->openerPadID_, frame);
    }
    // The user's own click or key press: the page may open one new window again.
    static gboolean userInput(GtkWidget*, GdkEvent*, PageNewWindows* self) {
        self->gestureSpent_ = false;
        return FALSE;
    }
};

PageNewWindows::PageNewWindows(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
                               bool registered, PadContentMaker makeChild, PageNewWindows* opener)
    : view_(view),
      env_(env),
      padID_(padID),
      makeChild_(std::move(makeChild)) {
    if (opener) opener->opened_ = this;
    if (!registered) return;
    g_signal_connect(view_, "create", G_CALLBACK(Signals::create), this);
    g_signal_connect(view_, "ready-to-show", G_CALLBACK(Signals::readyToShow), this);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(Signals::userInput), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(Signals::userInput), this);
}

PageNewWindows::~PageNewWindows() { disconnect(); }

void PageNewWindows::disconnect() {
    g_signal_handlers_disconnect_by_data(view_, this);
    alive_.end();
}

std::optional<PageNewWindows::NewPad> PageNewWindows::decide(const std::optional<std::string>& requested,
                                                             bool byUserClick) {
    const auto info = env_.records.padInfo(padID_);
    PadRecipePtr recipe = info ? env_.records.cachedRecipe(info->domainID) : nullptr;
    const auto prefs = info ? env_.records.workspacePrefs(info->workspaceID) : std::nullopt;

    NewWindowContext context;
    context.recordsPresent = info && recipe && prefs;
    if (context.recordsPresent) {
        context.alwaysOpenExternal = prefs->alwaysOpenExternal;
        context.urlMods = recipe->urlMods;
        context.rules = recipe->urlRules;
    }
    context.openInBrowserFlag = openInBrowser_;
    NewWindowRequest request;
    request.address = requested;
    request.currentPageURL = nonEmpty(webkit_web_view_get_uri(view_));

    const NewWindowOutcome outcome = decideNewWindow(request, context);
    if (outcome.consumeFlag) openInBrowser_ = false;

    NewPad pad{outcome.action, recipe ? recipe->id.value_or("") : "", outcome.address, Rect{}};
    switch (outcome.action) {
    case NewWindowAction::nothing:
        return std::nullopt;
    case NewWindowAction::openExternal:
        env_.opener.open(pad.address, byUserClick);
        return std::nullopt;
    case NewWindowAction::loadInOpener:
        webkit_web_view_load_uri(view_, pad.address.c_str());
        return std::nullopt;
    case NewWindowAction::openExternalAndPad:
        env_.opener.open(pad.address, byUserClick);
        pad.address = kClosePadAddress;
        pad.frame.reset();
        break;
    case NewWindowAction::catcherPad:
        pad.frame = kCatcherPadFrame;
        break;
    case NewWindowAction::subPad:
        break;
    }
    return pad;
}

std::optional<PageNewWindows::Opened> PageNewWindows::open(const std::optional<std::string>& requested,
                                                           bool byUserClick) {
    const auto pad = decide(requested, byUserClick);
    if (!pad) return std::nullopt;
    // The engine needs the new view before this returns, so the pad is opened and set up right here.
    PadContent* content = nullptr;
    opened_ = nullptr;
    PadContentMaker make = [this, &content](const std::string& padID, const std::string& domainID) {
        auto made = makeChild_(padID, domainID);
        content = made.get();
        return made;
    };
    const LifeToken::Watch alive = alive_.watch();
    env_.host.openSubPad(padID_, pad->recipeID, pad->address, pad->frame, std::move(make));
    // Opening a pad may close others; should this view's pad be among them, nothing of it is read again.
    if (alive.ended()) return std::nullopt;
    PageNewWindows* child = std::exchange(opened_, nullptr);
    if (!content || !child) return std::nullopt;
    if (pad->action == NewWindowAction::catcherPad) child->openInBrowser_ = true;
    if (pad->action == NewWindowAction::subPad) child->awaitWindowFeatures(padID_);
    return Opened{child->view_, content};
}

void PageNewWindows::openOutside(const std::string& link) {
    // The engine's own link item cannot be triggered from here, so its new-window request is made as it would
    // make it; the one-shot flag sends it to the browser under every rule that opens something.
    openInBrowser_ = true;
    const auto opened = open(link, true);
    // Meant for this link alone, also when no rule took it.
    openInBrowser_ = false;
    if (opened) opened->content->load(link);
}

void PageNewWindows::awaitWindowFeatures(const std::string& openerPadID) {
    openerPadID_ = openerPadID;
    // The engine writes the page's window features onto the new view just after `create` returns, and later
    // overwrites the geometry with a frame of its own making (from a view not laid out yet). Read before any
    // further message from the page can arrive: first thing on the next turn of the main loop.
    Glib::signal_idle().connect_once(
        [this, alive = alive_.watch()] {
            if (alive.ended()) return;
            WebKitWindowProperties* properties = webkit_web_view_get_window_properties(view_);
            GdkRectangle geometry{};
            webkit_window_properties_get_geometry(properties, &geometry);
            requestedWindow_ =
                WindowFeatures{bool(webkit_window_properties_get_resizable(properties)), double(geometry.x),
                               double(geometry.y), double(geometry.width), double(geometry.height)};
        },
        Glib::PRIORITY_HIGH);
}

} // namespace tav
