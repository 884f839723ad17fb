/*
 * Runs one pad window over its life: it picks and builds the content, routes the window's events
 * and keys, and applies mute, zoom and frame until the window is closed. Records are read anew
 * from the store by padID_ on each call, so setup has to run first to set that id and wire the
 * window. Layout ends in setFrameNow or animateFrameTo, which share one animation_ and supersede
 * the last one before starting anew. Once close has given up pad_, the methods that need a window
 * find none and return.
 */
#include "pads/PadController.hpp"

#include "platform/GOwned.hpp"

#include <glib.h>

namespace tav {

bool isParsableAddress(const std::string& url) {
    if (url.empty()) return false;
    return GUriBox(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr)) != nullptr;
}

PadContentKind contentKindFor(bool offloaded, const std::string& padURL) {
    if (offloaded) return PadContentKind::offloaded;
    const GUriBox uri(padURL.empty() ? nullptr : g_uri_parse(padURL.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri) return PadContentKind::web;
    bool pdf = false;
    if (g_strcmp0(g_uri_get_scheme(uri.get()), "file") == 0) {
        const std::string path = g_uri_get_path(uri.get());
        const auto slash = path.rfind('/');
        const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        const auto dot = last.rfind('.');
        // A dot at position 0 marks a hidden file, not an extension: ".pdf" alone is not a
        // document.
        pdf = dot != std::string::npos && dot > 0 && last.substr(dot + 1) == "pdf";
    }
    return pdf ? PadContentKind::pdf : PadContentKind::web;
}

namespace {
// A close may come from inside one of the window's own handlers (Ctrl+W): the window goes on the next
// turn of the loop, after that handler has returned.
void disposeLater(std::unique_ptr<PadSurface> surface) {
    // Ownership passes to the idle source as a raw pointer. The callback deletes it, and
    // G_SOURCE_REMOVE keeps it from running a second time on the same pointer.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            delete static_cast<PadSurface*>(data);
            return G_SOURCE_REMOVE;
        },
        surface.release(), nullptr);
}
} // namespace

PadController::PadController(PadServices services, std::unique_ptr<PadSurface> surface)
    : services_(services),
      pad_(std::move(surface)) {}

PadController::~PadController() {
    // The animation is shared and may outlive this object. Its step callback holds only a weak
    // reference, so a late step finds no controller and does nothing.
    if (animation_) animation_->supersede();
}

// Null when the window is closed, holds no view, or the view has no content, so callers test the
// result each time.
PadContent* PadController::content() const {
    if (!pad_) return nullptr;
    auto view = pad_->padView();
    return view ? view->content() : nullptr;
}

std::optional<PadInfoView> PadController::padInfo() const { return services_.store.padInfo(padID_); }

std::optional<PadRecipeView> PadController::recipeFor(const PadInfoView& info) const {
    return services_.store.recipe(info.domainID, info.workspaceID);
}

void PadController::connectSurface() {
    if (!pad_) return;
    // The controller owns the window and the window owns these callbacks, so a strong reference
    // here would be a cycle that keeps both alive. weakSelf needs a shared_ptr to exist already,
    // which is why the wiring waits for setup instead of the constructor.
    auto weak = weakSelf<PadController>();
    pad_->onLiveResizeStarted = [weak] {
        if (auto self = weak.lock()) self->liveResizeStarted();
    };
    pad_->onLiveResizeEnded = [weak] {
        if (auto self = weak.lock()) self->liveResizeEnded();
    };
    pad_->onMoved = [weak] {
        if (auto self = weak.lock()) self->surfaceMoved();
    };
    pad_->onMouseUp = [weak] {
        auto self = weak.lock();
        if (self && self->moving) self->moveEnded();
    };
    pad_->onKeyBefore = [weak](const PadKeyEvent& event) {
        auto self = weak.lock();
        return self && self->handleKeyBefore(event);
    };
    pad_->onKeyAfter = [weak](const PadKeyEvent& event) {
        auto self = weak.lock();
        // With the controller gone the key still gets the general answer of padKeyAfter.
        return self ? self->handleKeyAfter(event) : padKeyAfter(event);
    };
    pad_->onShowMainMenu = [weak](bool fromRightClick) {
        if (auto self = weak.lock()) self->services_.menus.showPadMainMenu(fromRightClick);
    };
    pad_->isMainMenuShown = [weak] {
        auto self = weak.lock();
        return self && self->services_.menus.sidebarMenuShown();
    };
}

void PadController::surfaceMoved() {
    // Dragging a left or top edge moves the origin too, so moves during a live resize do not count
    // as a drag of the window.
    if (!resizing) moving = true;
}

// True means the press is used up. One press can arrive several times: first here, then again when
// the page or the window hands it back, and padCommandOffered_ carries over what was done the
// first time.
bool PadController::handleKeyBefore(const PadKeyEvent& event) {
    // A page hands the keys it did not use back to the window: only those reach the pad commands.
    if (!repeatFilter_.firstSight(event)) return offerPadCommand(event);
    // A first sight opens a new press, so the once-per-press mark starts over.
    padCommandOffered_ = false;
    const auto info = padInfo();
    const PadKeyContext context{info.has_value(), info && info->domainID == kIndexPageID, !isMainPad()};
    switch (padKeyBefore(event, context)) {
    case PadKeyAction::closeWithWorkspace:
    case PadKeyAction::closeSubPad: {
        const std::string id = padID_; // closing may drop this controller
        padCommandOffered_ = true;     // nothing more for this press
        services_.workspaces.closePad(id, true);
        return true;
    }
    case PadKeyAction::askHost:
        break;
    }
    // The content's own commands come first, as a platform's key equivalents do; Control+Tab still goes on.
    auto* c = content();
    if (c && c->performKeyEquivalent(event)) {
        // The answer is ignored, as the content has used the key already. For other keys the mark
        // set below keeps a later sighting of this press from the pad commands.
        if (controlTab(event)) offerPadCommand(event);
        padCommandOffered_ = true;
        return true;
    }
    // Control+Tab belongs to the pad commands whatever the page does; other keys wait for the page's answer.
    // The engine never hands Control+arrows back, so outside editable content they go to the commands first.
    if (controlTab(event) || !c || !c->pageSeesKeysFirst()) return offerPadCommand(event);
    if (controlArrow(event) && !c->focusInEditableContent()) return offerPadCommand(event);
    // The mark is still clear here, so the press can be offered when it comes back unused.
    return false;
}

bool PadController::handleKeyAfter(const PadKeyEvent& event) {
    // Nothing in the window used the key, a field beside the page for one.
    return offerPadCommand(event) || padKeyAfter(event);
}

bool PadController::offerPadCommand(const PadKeyEvent& event) {
    // The answer is false even if the first offer was accepted: it means only that nothing
    // happened this time.
    if (padCommandOffered_) return false;
    padCommandOffered_ = true;
    return services_.keys.handlePadShortcut(event);
}

// The view moves over with its content, so the page is not loaded again. The old controller keeps
// its window, now without a view. setup is virtual, so the new pad's own kind finishes the work.
void PadController::adoptContent(PadController& old) {
    if (!old.pad_) return;
    auto view = old.pad_->removePadView();
    if (!view) return;
    setup(old.padID_, std::move(view));
}

// The window is wired before the record is looked up, so even a pad without a record answers
// events. A missing record or recipe ends the work early and leaves initialized as it was.
void PadController::setup(const std::string& padID, std::shared_ptr<PadView> padView, PadContentMaker makeContent) {
    const bool hasConfiguration = bool(makeContent);
    padID_ = padID;
    if (!pad_) return;
    connectSurface();
    const auto info = padInfo();
    if (!info) return;
    const auto recipe = recipeFor(*info);
    if (!recipe) return;
    minWidth = recipe->defaultMinWidth;

    // An absent offloaded flag counts as false, so a placeholder without one is stale too.
    const bool offloaded = info->offloaded.value_or(false);
    // Content of the wrong sort is dropped when the record's offloaded state has changed: a
    // placeholder for a woken pad, or a live page for one just offloaded. The local pointer keeps
    // the view alive between its removal and its closing.
    if (auto current = pad_->padView(); current && current->content()) {
        if (current->content()->isPlaceholder() != offloaded) {
            pad_->removePadView();
            current->closeAndDropContent();
        }
    }

    // An adopted view is used only for a pad that is not offloaded; otherwise a fresh view with a
    // placeholder takes its place.
    if (padView && !offloaded) {
        padView->cornerRadius = 16;
        pad_->setupViews(std::move(padView));
    } else {
        auto view = std::make_shared<PadView>();
        const PadContentKind kind = contentKindFor(offloaded, info->padURL);
        view->setContent(makeContent && kind == PadContentKind::web
                             ? makeContent(padID_, info->domainID)
                             : services_.contents.makeContent(kind, padID_, info->domainID, hasConfiguration));
        view->cornerRadius = 16;
        pad_->setupViews(view);
        if (kind != PadContentKind::offloaded && view->content()) {
            if (services_.store.workspacePrefs(info->workspaceID)) {
                applyUserAgent(*info, *recipe);
                // The user agent is set before the load so that the first request already goes out
                // with it. Content from a given maker is not sent to the stored address.
                if (isParsableAddress(info->padURL) && !hasConfiguration) view->content()->load(info->padURL);
            }
        }
    }

    if (auto* c = content()) {
        auto weak = weakSelf<PadController>();
        c->watchTitle([weak] {
            if (auto self = weak.lock(); self && !self->closed) self->titleChanged();
        });
    }
    updateMute();
    applyZoom();
    layoutPad(false);
    if (scheduledReload) {
        // Cleared first, because reload can restart the content, which runs setup again and would
        // find the flag still set.
        scheduledReload = false;
        reload();
    }
    // Set last: live resize handling ignores the window until this is true.
    initialized = true;
}

void PadController::applyUserAgent(const PadInfoView& info, const PadRecipeView& recipe) {
    auto* c = content();
    const auto prefs = services_.store.workspacePrefs(info.workspaceID);
    if (!c || !prefs) return;
    // The workspace's own user agent wins over the recipe's when there is one.
    c->setUserAgent(prefs->userAgent ? *prefs->userAgent : recipe.prefUserAgent);
}

void PadController::show(bool show) {
    shown = show;
    // Comes after shown is set, since auto-mute depends on it.
    updateMute();
    if (!pad_) return;
    if (!show) {
        pad_->orderOut();
        return;
    }
    applyZoom();
    layoutPad(false);
    if (scheduledReload) {
        scheduledReload = false;
        reload();
    }
    // Content that hung while hidden is brought back before the window appears. The window is
    // tested again afterwards, as a restart goes through a whole setup.
    if (auto* c = content(); c && !c->padIsResponsive()) reload();
    if (!pad_) return;
    pad_->makeKey(services_.app.userEventTime());
    pad_->orderFront();
    if (!services_.app.isActive()) services_.app.activate();
    pad_->setLevel(kPadLevelFloating);
}

// Fullscreen and piping come first and stay audible whatever the preferences say, and a pad
// without workspace preferences is audible too. Otherwise, with playSound on, autoMute on and the
// pad hidden, the result is muted; showing the pad turns the sound on again.
void PadController::updateMute() {
    auto* c = content();
    if (!c) return;
    if (c->padInFullscreen() || isPiping || isFullscreen) {
        c->setMuted(false);
        return;
    }
    const auto info = padInfo();
    const auto prefs = info ? services_.store.workspacePrefs(info->workspaceID) : std::nullopt;
    if (!prefs) {
        c->setMuted(false);
        return;
    }
    const auto global = services_.store.globalPrefs();
    c->setMuted(!prefs->playSound || (global.autoMute && isOutOfSight(global)));
}

void PadController::restart() {
    const auto info = padInfo();
    if ((info && info->offloaded.value_or(false)) || !pad_) return;
    if (auto view = pad_->padView(); view && view->content()) {
        // With the old view gone, setup finds nothing to keep and builds new content, which loads
        // the address from the record.
        pad_->removePadView();
        view->closeAndDropContent();
    }
    errored = false;
    loaded = false;
    setup(padID_, nullptr);
}

// Loaded content that answers is reloaded in place, and loaded content that hangs is replaced
// through restart. Content not yet loaded has no page to refresh, so it gets the stored address
// instead.
void PadController::reload() {
    const auto info = padInfo();
    const auto recipe = info ? recipeFor(*info) : std::nullopt;
    const auto prefs = info ? services_.store.workspacePrefs(info->workspaceID) : std::nullopt;
    if (info && recipe && prefs) {
        applyUserAgent(*info, *recipe);
        if (auto* c = content()) {
            if (loaded) {
                if (!c->padIsResponsive()) {
                    restart();
                    // restart returns early for an offloaded pad without touching these flags, so
                    // they are cleared here as well.
                    errored = loaded = false;
                    return;
                }
                c->reload();
            } else if (isParsableAddress(info->padURL)) {
                c->load(info->padURL);
            }
        }
    }
    errored = false;
    loaded = false;
}

void PadController::applyZoom() {
    const auto info = padInfo();
    if (auto* c = content(); c && info) c->setZoom(info->zoom);
    // Passing the current width back in looks idle but runs the layout again, which the new zoom
    // needs: the pinned width is minWidth times zoom.
    updateMinWidth(minWidth);
}

void PadController::updateMinWidth(double width) {
    const auto info = padInfo();
    const auto recipe = info ? recipeFor(*info) : std::nullopt;
    if (!recipe) return;
    // Zero is taken only when the recipe has no default minimum. With a default of 300, a width of
    // 0 is ignored and the earlier minimum stays.
    if (recipe->defaultMinWidth == 0 || width != 0) {
        minWidth = width;
        layoutPad(false);
    }
}

// Jumping or animating is decided from the frames, not from the argument. A running animation is
// replaced even if the window happens to stand at the target just now, since it is still heading
// elsewhere.
void PadController::layoutPad(bool) {
    const auto info = padInfo();
    if (!info || !pad_) return;
    Rect frame = info->padFrame;
    const auto& screens = services_.screens.screens();
    if (const auto screen = screenOfFrame(screens, pad_->frame())) {
        // On a screen 1000 high, a stored height of 1200 becomes 950, while exactly 1000 is left
        // alone. The limit comes from the screen the window is on now, and the reduced frame is
        // written back to the store.
        if (frame.height > screen->frame.height) frame.height = screen->frame.height - 50;
        if (frame.width > screen->frame.width) frame.width = screen->frame.width - 100;
        if (frame != info->padFrame) services_.store.setPadFrame(padID_, frame);
    }
    if (pad_->padView()) pad_->pinPadView(0, minWidth * info->zoom);
    // A new sub pad has no frame yet; its own layout sets one at once.
    if (rects::isEmpty(frame)) return;
    // A window that has no frame yet takes its first one at once rather than growing out of a corner.
    if (rects::isEmpty(pad_->frame()))
        setFrameNow(frame);
    else if (frame != pad_->frame() || (animation_ && animation_->isRunning()))
        animateFrameTo(frame, kFrameAnimationSeconds, timingEaseInEaseOut(), nullptr);
}

void PadController::liveResizeStarted() {
    if (!initialized || !pad_) return;
    resizing = true;
    const Rect frame = pad_->frame();
    // Only the origin counts here, so the size is left at zero; sizeFrom holds the real one.
    moveFrom = Rect{frame.x, frame.y, 0, 0};
    sizeFrom = frame.size();
}

void PadController::liveResizeEnded() {
    if (!initialized) return;
    saveFrame();
    resizing = false;
    moveFrom.reset();
    sizeFrom.reset();
}

void PadController::saveFrame() {
    if (pad_) services_.store.setPadFrame(padID_, pad_->frame());
}

// Without a full set of records there is no home address, so the oldest history item stands in for
// it. Otherwise the pad's original address is preferred to the recipe's.
void PadController::goHome() {
    auto* c = content();
    if (!c) return;
    const auto info = padInfo();
    const auto recipe = info ? recipeFor(*info) : std::nullopt;
    const auto prefs = info ? services_.store.workspacePrefs(info->workspaceID) : std::nullopt;
    if (!info || !recipe || !prefs) {
        if (c->padCanGoBack()) c->goToOldestHistoryItem();
        return;
    }
    const std::string url = !info->padOrigURL.empty() ? info->padOrigURL : recipe->initialURL;
    if (!isParsableAddress(url)) return;
    applyUserAgent(*info, *recipe);
    c->load(url);
}

void PadController::openCurrPageInExternalBrowser() {
    auto* c = content();
    if (!c) return;
    // Only a web page goes to the browser; a document's file address stays with the pad.
    const auto url = c->padURL();
    if (url && (url->starts_with("http://") || url->starts_with("https://"))) services_.opener.open(*url, true);
}

void PadController::moveToActiveSpace() {
    if (isFullscreen || !pad_) return;
    pad_->orderOut();
    pad_->moveToCurrentDesktop();
    // The window stays out of view after the move unless the main state is Normal and this pad is
    // the shown one.
    if (services_.store.globalPrefs().mainState != PadState::Normal || !shown) return;
    pad_->orderFront();
    if (!services_.slides.anyPadInFullscreen()) services_.app.activate();
}

void PadController::applyAppearance(bool dark) {
    if (pad_) pad_->applyAppearance(dark);
    if (auto* c = content()) c->updateTheme();
}

// A second call finds no window and returns. The callbacks are cleared before the window closes,
// so that events raised by the closing do not come back here.
void PadController::close() {
    if (!pad_) return;
    if (animation_) {
        // Moved out before it is superseded: the completion may run inside that call, and it must
        // find animation_ empty if it starts another frame change.
        auto running = std::move(animation_);
        running->supersede();
    }
    if (auto view = pad_->padView()) view->closeAndDropContent();
    auto surface = std::move(pad_);
    surface->onLiveResizeStarted = nullptr;
    surface->onLiveResizeEnded = nullptr;
    surface->onMoved = nullptr;
    surface->onMouseUp = nullptr;
    surface->onKeyBefore = nullptr;
    surface->onKeyAfter = nullptr;
    surface->onShowMainMenu = nullptr;
    surface->isMainMenuShown = nullptr;
    surface->onSideStripDragEnded = nullptr;
    surface->onTopStripDragEnded = nullptr;
    surface->close();
    disposeLater(std::move(surface));
    closed = true;
}

void PadController::setFrameNow(const Rect& frame) {
    if (!pad_) return;
    if (animation_) {
        auto running = std::move(animation_);
        running->supersede();
    }
    // Tested again, because a superseded completion may have closed the window.
    if (pad_) pad_->setFrame(frame);
}

void PadController::animateFrameTo(const Rect& to, double seconds, TimingFunction curve,
                                   std::function<void(bool)> completion) {
    if (!pad_) return;
    if (animation_) {
        auto running = std::move(animation_);
        running->supersede();
    }
    if (!pad_) return;
    // Read after the old animation has stopped, so the new one starts where the window really
    // stands.
    const Rect from = pad_->frame();
    auto weak = weakSelf<PadController>();
    animation_ = pad_->animator().animate(
        seconds, curve,
        [weak, from, to](double p) {
            auto self = weak.lock();
            if (!self || !self->pad_) return;
            // Each part moves in proportion: from x 100 to 300, p 0.25 gives 150. At the end the
            // target itself is used, so rounding cannot leave the window slightly off and make the
            // next layout animate again.
            const Rect frame =
                p >= 1 ? to
                       : Rect{from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p,
                              from.width + (to.width - from.width) * p, from.height + (to.height - from.height) * p};
            self->pad_->setFrame(frame);
        },
        std::move(completion));
}

} // namespace tav
