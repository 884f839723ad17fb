/*
 * Keeps the main pad at its screen edge and slides it in or out to match the stored main state.
 * Placement goes through edgeFrame, and an animated slide ends in slideFinished, which runs the
 * tail for the state stored at that moment. While animating is set, layout, drag and live resize
 * handling stand back. A counter for slides and a token for all of the controller's own animations
 * tell a late completion that something newer has taken over.
 */
#include "pads/PadControllerMain.hpp"

#include "pads/MainPadGeometry.hpp"

namespace tav {

bool PadControllerMain::isMinimized() const { return services_.store.globalPrefs().mainState == PadState::Minimized; }

// Asking for a frame can also write it to the store, so callers read the preferences again
// afterwards instead of trusting an earlier copy. Without a window the minimum size is zero.
Rect PadControllerMain::edgeFrame(const std::optional<PadScreen>& screen, bool hidden, std::int64_t position) {
    const auto prefs = services_.store.globalPrefs();
    const Size minimum = pad_ ? pad_->minimumSize() : Size{};
    const auto result = mainpad::edgeFrame(screen, hidden, position, prefs.padTriggerPlace, prefs.mainFrame, minimum);
    if (result.storeAsMainFrame) services_.store.setMainFrame(result.frame);
    return result.frame;
}

// On the first run the base setup cannot place the window, because layoutPad here returns until
// initialized is set. The placing is done at the end of this method instead.
void PadControllerMain::setup(const std::string& padID, std::shared_ptr<PadView> padView, PadContentMaker makeContent) {
    PadController::setup(padID, std::move(padView), std::move(makeContent));
    if (!pad_) return;
    pad_->setResizable(true);
    pad_->addTopDragStrip(kTopDragStripHeight);
    auto weak = weakSelf<PadControllerMain>();
    auto ended = [weak] {
        if (auto self = weak.lock()) self->dragEnded();
    };
    pad_->onSideStripDragEnded = ended;
    pad_->onTopStripDragEnded = ended;
    // Set up again while out of sight (woken from hibernation, made behind the shown workspace), it stays
    // there: only a shown pad takes the stored state's place on screen.
    if (shown)
        slide(false, SlideStart{services_.app.userEventTime(), services_.slides.anyPadInFullscreen()});
    else
        placeOutOfSight();
}

void PadControllerMain::placeOutOfSight() {
    // A running slide's completion must not bring it back.
    currentAnimationUUID = ++uuidCounter_;
    animating = false;
    // The completion of an outdated slide returns before it lets go of the hold on saving, so the
    // hold is dropped here. Painting is resumed below for the same reason.
    slideHold_.reset();
    pad_->holdPainting(false);
    pad_->setHasShadow(false);
    pad_->orderOut();
    // Has to follow the clearing of animating, or the layout would return at once.
    layoutPad(false);
    if (pad_ && !isMinimized()) pad_->setLevel(kPadLevelFloating);
}

void PadControllerMain::close() {
    // slideFinished does nothing without a window, so the hold on saving and the paused painting
    // are given back before the base class gives the window up.
    slideHold_.reset();
    if (pad_) {
        pad_->holdPainting(false);
        pad_->onSideStripDragEnded = nullptr;
        pad_->onTopStripDragEnded = nullptr;
    }
    PadController::close();
}

void PadControllerMain::show(bool show) {
    PadController::show(show);
    if (!pad_) return;
    if (show) {
        pad_->setHasShadow(true);
        layoutPad(false);
        // Follows the layout, which sets the window's minimum size that this step measures the
        // stored width against.
        fitMinWidth();
    } else {
        pad_->setHasShadow(false);
    }
}

void PadControllerMain::pinForSlideOut() {
    const auto prefs = services_.store.globalPrefs();
    const bool right = hasBit(prefs.mainPosition, PadPosition::right);
    // The content is pinned on the side away from the screen edge: a pad on the right is pinned
    // left. It takes the stored full width, not the window's, which shrinks during the slide.
    pad_->pinEnclosure(right ? padlayout::Side::left : padlayout::Side::right, prefs.mainFrame.width);
}

// The direction comes from the store, so the main state has to be changed before this is called.
void PadControllerMain::slide(bool animated, const SlideStart& start) {
    if (!pad_) return;
    // Whatever the slide stores is written when it ends; the next hold is taken before the last one goes.
    auto hold = services_.store.holdSaves();
    // An animated slide keeps the hold until slideFinished; otherwise the local one ends with this
    // method.
    if (animated) slideHold_ = hold;
    someFullscreen_ = start.someFullscreen;
    const auto screen = services_.mainScreen.screen();
    const bool hidden = isMinimized();
    const auto prefs = services_.store.globalPrefs();
    const bool cornerTop =
        prefs.padTriggerPlace == PadTriggerPlace::Corner && hasBit(prefs.mainPosition, PadPosition::top);

    // Sliding out, the window only narrows: what it shows is already drawn.
    pad_->holdPainting(hidden && animated);
    // While it slides the window shows only what lies inside its screen's visible frame.
    pad_->setClipArea(screen ? std::optional<Rect>(screen->visibleFrame) : std::nullopt);
    if (hidden) {
        pinForSlideOut();
        if (cornerTop) pad_->setLevel(kPadLevelPopUp);
        if (!isFullscreen) services_.app.deactivate();
    } else {
        services_.app.activate();
        pad_->makeKey(start.eventTime);
        pad_->orderFront();
        pad_->setHasShadow(true);
    }

    // The start is the edge frame of the opposite state: a pad sliding out starts from its shown
    // frame. This call may change the store, so the position is read again for the target.
    const Rect from = edgeFrame(screen, !hidden, prefs.mainPosition);
    const Rect to = edgeFrame(screen, hidden, services_.store.globalPrefs().mainPosition);
    // A restart runs setup, which can slide a shown pad at once by itself. The number for this
    // slide is taken after that, so this one counts as the newest.
    if (auto* c = content(); c && !c->padIsResponsive()) reload();
    if (!pad_) return;

    // Any earlier slide's completion must not run its tail for the new state.
    const std::uint64_t uuid = currentAnimationUUID = ++uuidCounter_;
    if (!animated) {
        setFrameNow(to);
        // If an earlier slide was cut short, its completion returned on the outdated number and
        // left this set.
        animating = false;
        if (hidden)
            finishSlideOut();
        else
            finishSlideIn();
        return;
    }

    const unsigned token = nextAnimationToken();
    animating = true;
    // A slide turned round halfway goes on from where the window stands. Otherwise the window
    // first jumps to the starting frame.
    if (!mainpad::continuesFrom(pad_->frame(), from, to)) setFrameNow(from);
    if (!pad_) return;
    if (!isFullscreen) pad_->orderFront();
    auto weak = weakSelf<PadControllerMain>();
    animateFrameTo(to, mainpad::slideDuration(prefs.fasterSlide, prefs.padTriggerPlace), timingEaseInEaseOut(),
                   [weak, uuid, token](bool) {
                       if (auto self = weak.lock()) self->slideFinished(uuid, token);
                   });
}

void PadControllerMain::slideFinished(std::uint64_t uuid, unsigned token) {
    // Superseded animations complete too, so a slide overtaken by a newer one, or by
    // placeOutOfSight, ends here.
    if (uuid != currentAnimationUUID || !pad_) return;
    // Taken into a local so that what the tail below stores is still held, and saving resumes when
    // this method returns.
    auto hold = std::move(slideHold_);
    pad_->holdPainting(false);
    // The slide can be the newest slide and yet not the newest animation, when a snap or a
    // widening has started since. In that case animating belongs to the newer one and stays set.
    if (isCurrentAnimation(token)) animating = false;
    if (isMinimized())
        finishSlideOut();
    else
        finishSlideIn();
}

// When some pad was in fullscreen as the slide began, this window is not ordered out and the
// program is not hidden; it only gives up the keyboard and its active state.
void PadControllerMain::finishSlideOut() {
    const auto prefs = services_.store.globalPrefs();
    pad_->setHasShadow(false);
    if (prefs.padTriggerPlace == PadTriggerPlace::Corner && hasBit(prefs.mainPosition, PadPosition::top))
        pad_->setLevel(kPadLevelPopUp);
    if (!someFullscreen_) pad_->orderOut();
    pad_->resignKey();
    services_.app.deactivate();
    if (!someFullscreen_) services_.app.hide();
}

// Undoes what sliding out left on the window: the pin at a fixed width, the pop-up level and the
// clip to the visible frame.
void PadControllerMain::finishSlideIn() {
    pad_->pinEnclosure(padlayout::Side::fill, 0);
    pad_->setLevel(kPadLevelFloating);
    pad_->setClipArea(std::nullopt);
}

void PadControllerMain::animateOwnFrame(const Rect& frame, std::function<void()> after) {
    // Taken before the animation starts, since starting supersedes the last one. That one's
    // completion then sees a newer token and leaves animating set.
    const unsigned token = nextAnimationToken();
    animating = true;
    auto weak = weakSelf<PadControllerMain>();
    animateFrameTo(frame, kFrameAnimationSeconds, timingEaseInEaseOut(), [weak, token, after = std::move(after)](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (self->isCurrentAnimation(token)) self->animating = false;
        // Runs even when the animation was superseded, so work that must be undone at the end is
        // not lost.
        if (after) after();
    });
}

void PadControllerMain::layoutPad(bool animated) {
    if (!initialized || animating || !pad_) return;
    const auto info = padInfo();
    const auto recipe = info ? recipeFor(*info) : std::nullopt;
    if (!recipe) return;

    Size minimum = recipe->minimumMainPadSize;
    // The window stays at least 30 wider than the content's minimum: with minWidth 400 and a
    // recipe width of 350 the window's minimum is 430.
    if (minimum.width < minWidth + 30) minimum.width = minWidth + 30;
    pad_->setMinimumSize(minimum);
    // A recipe maximum of zero by zero means no limit, and the window's maximum is left alone.
    if (!(recipe->maximumMainPadSize == Size{0, 0})) pad_->setMaximumSize(recipe->maximumMainPadSize);
    pad_->pinPadView(0, minWidth * info->zoom);

    const bool hidden = isMinimized();
    if (hidden)
        pinForSlideOut();
    else
        pad_->pinEnclosure(padlayout::Side::fill, 0);

    const auto screen = services_.mainScreen.screen();
    Rect frame = edgeFrame(screen, hidden, services_.store.globalPrefs().mainPosition);
    // A hidden pad is placed at once even when an animation was asked for, as there is nothing to
    // see.
    if (hidden) {
        frame = mainpad::collapseHidden(frame, services_.screens.screens(), services_.store.globalPrefs().mainPosition);
        pad_->setClipArea(screen ? std::optional<Rect>(screen->visibleFrame) : std::nullopt);
        setFrameNow(frame);
        return;
    }
    pad_->setClipArea(std::nullopt);
    if (animated)
        animateOwnFrame(frame);
    else
        setFrameNow(frame);
}

void PadControllerMain::snapToEdge(bool animated) {
    if (!pad_) return;
    const Rect frame =
        edgeFrame(services_.mainScreen.screen(), isMinimized(), services_.store.globalPrefs().mainPosition);
    // The store is read after edgeFrame, which may just have written this same frame; a second
    // write is then skipped.
    if (frame != services_.store.globalPrefs().mainFrame) services_.store.setMainFrame(frame);
    if (animated)
        animateOwnFrame(frame);
    else
        setFrameNow(frame);
}

void PadControllerMain::fitMinWidth() {
    if (!pad_ || isMinimized()) return;
    Size minimum = pad_->minimumSize();
    // Checked here as well as in layoutPad, which returns early during an animation and may not
    // have raised the minimum yet.
    if (minimum.width < minWidth + 30) {
        minimum.width = minWidth + 30;
        pad_->setMinimumSize(minimum);
    }
    const auto prefs = services_.store.globalPrefs();
    const double d = minimum.width - prefs.mainFrame.width;
    if (d <= 0) return;
    Rect frame = prefs.mainFrame;
    frame.width += d;
    // At the right edge the pad grows leftwards so that its right side stays put: x 1000 and width
    // 400 with a minimum of 430 become x 970 and width 430, both ending at 1400.
    if (hasBit(prefs.mainPosition, PadPosition::right)) frame.x -= d;
    services_.store.setMainFrame(frame);
    // The window passes through narrower sizes on the way; the minimum comes back once it is there.
    pad_->setMinimumSize({0, minimum.height});
    auto weak = weakSelf<PadControllerMain>();
    animateOwnFrame(frame, [weak, minimum] {
        auto self = weak.lock();
        if (self && self->pad_) self->pad_->setMinimumSize(minimum);
    });
}

void PadControllerMain::updateMinWidth(double width) {
    PadController::updateMinWidth(width);
    // Runs even if the base refused the new width, and then works from the minimum that was kept.
    fitMinWidth();
}

void PadControllerMain::updatePosition() {
    const auto screen = services_.mainScreen.screen();
    if (!screen || !pad_) return;
    const int position = mainpad::positionFor(screen->frame, pad_->frame());
    // Writing only a real change spares the store's listeners an announcement about nothing.
    if (position == services_.store.globalPrefs().mainPosition) return;
    // The sidebar, the status image and the trackers follow the store's announcement.
    services_.store.setMainPosition(position);
}

bool PadControllerMain::isPastScreenEdge() const {
    const auto screen = services_.mainScreen.screen();
    if (!screen || !pad_) return false;
    return mainpad::isPastScreenEdge(screen->visibleFrame, pad_->frame());
}

void PadControllerMain::dragEnded() {
    if (!initialized || isMinimized() || animating || !pad_) return;
    const auto windowScreen = screenOfFrame(services_.screens.screens(), pad_->frame());
    const auto current = services_.mainScreen.screen();
    // The new screen is set before the position and the edge test, as both measure the window
    // against the main pad's screen.
    if (windowScreen && (!current || current->number != windowScreen->number))
        services_.slides.setCurrMainPadScreen(*windowScreen);
    updatePosition();
    // Stores the frame as dropped. A pad past the edge is then handed to the slides, while any
    // other snaps, which replaces this frame with the one at the edge.
    services_.store.setMainFrame(pad_->frame());
    if (isPastScreenEdge()) {
        services_.slides.draggedPastEdge(padID());
        return;
    }
    services_.shell.showTrackers();
    snapToEdge(true);
}

// A minimized main pad still counts as shown, so the main state has to be asked as well for
// auto-mute to work.
bool PadControllerMain::isOutOfSight(const GlobalPrefsView& global) const {
    return !shown || global.mainState == PadState::Minimized;
}

void PadControllerMain::liveResizeStarted() {
    if (!initialized || isMinimized() || animating) return;
    PadController::liveResizeStarted();
}

// Does the base class's work itself, then settles the pad: the new size may change its position,
// and the snap brings it back to the edge.
void PadControllerMain::liveResizeEnded() {
    if (!initialized || isMinimized() || animating || !pad_) return;
    services_.store.setMainFrame(pad_->frame());
    resizing = false;
    moveFrom.reset();
    sizeFrom.reset();
    updatePosition();
    services_.shell.showTrackers();
    snapToEdge(true);
}

void PadControllerMain::windowMoved() {
    if (!animating || !pad_) return;
    const auto current = services_.mainScreen.screen();
    // Judged by the part that shows, so a pad sliding next to a neighbouring monitor stays visible.
    const Rect visible = current ? rects::intersection(pad_->frame(), current->visibleFrame) : pad_->frame();
    const auto screen = screenOfFrame(services_.screens.screens(), visible);
    // Hides the window while its visible part lies on another monitor than the main pad's. When
    // either screen is unknown it stays opaque.
    pad_->setAlpha(screen && current && screen->number != current->number ? 0 : 1);
}

// The main pad's frame is kept in the global preferences, not in the record of the pad it happens
// to show.
void PadControllerMain::saveFrame() {
    if (pad_) services_.store.setMainFrame(pad_->frame());
}

} // namespace tav
