/*
 * Keeps a sub pad's window in step with its record: layoutPad sets the size limits, bar and title,
 * then applyFrame takes the stored frame through targetFrame, which fills in a missing size or
 * place and clamps the result to the screen. The animating flag ties applyFrame to saveFrame, so a
 * frame set by the program is not written back, while the end of a drag is. The chrome's buttons
 * call in through weak references that setup installs and close removes. Closing and turning into
 * a main pad are handed to the workspaces service.
 */
#include "pads/PadControllerSub.hpp"

#include <glibmm/main.h>
#include <gtkmm/widget.h>

#include <algorithm>

namespace tav {

namespace {
constexpr double kClampMargin = 10;
constexpr double kSubPadCornerRadius = 13;
// The answer of targetFrame when there is no screen or no record; it is neither clamped nor
// stored.
const Rect kNoScreenFrame{100, 100, 548, 550};

Size scaled(Size size, double factor) { return {size.width * factor, size.height * factor}; }
} // namespace

// The right edge is corrected before the left one, so a main-flagged frame too wide for the screen
// ends with its left edge on the margin and overhangs at the right.
Rect clampSubPadFrame(bool isMainPad, const Rect& s, Rect f) {
    const double m = kClampMargin;
    if (isMainPad) {
        if (f.maxX() > s.maxX() - m) f.x -= f.maxX() - (s.maxX() - m);
        if (f.x < s.x + m) f.x += (s.x + m) - f.x;
    } else {
        // A sub pad moves back once its left edge is past the margin. On a screen from 0 to 1000,
        // x 1200 and width 400 give 1200 - 410 = 790, so the left half lies before the margin at
        // 990.
        if (f.x > s.maxX() - m) f.x -= f.width / 2 + f.x - (s.maxX() - m);
        // The mirror case: x -500 and width 400 end at -100, so 110 + 200 is added and the right
        // edge lands at 210, half the width past the margin.
        if (f.maxX() < s.x + m) f.x += (s.x + m - f.maxX()) + f.width / 2;
    }
    // A frame too tall for the screen keeps its smaller y edge on the margin, because that check
    // comes last.
    if (f.maxY() > s.maxY() - m) f.y -= f.maxY() - (s.maxY() - m);
    if (f.y < s.y + m) f.y += (s.y + m) - f.y;
    return f;
}

// The share drops by 0.2 for 1280 points of extra width: 0.8 at 1280, 0.7 at 1920, 0.6 at 2560.
double subPadSizeFactor(double screenWidth) {
    // Screens wider than 5120 points would otherwise get no size, or a negative one.
    return std::max(0.2, 1 - (0.2 + 0.2 * (screenWidth - 1280) / 1280));
}

double PadControllerSub::titleBarHeight() const {
    const auto info = padInfo();
    if (info && (info->isMainPad || info->domainID == kIndexPageID)) return 0;
    return kSubPadTitleBarHeight;
}

void PadControllerSub::setup(const std::string& padID, std::shared_ptr<PadView> padView, PadContentMaker makeContent) {
    PadController::setup(padID, std::move(padView), std::move(makeContent));
    if (!pad_) return;
    PadChrome& chrome = pad_->chrome();
    chrome.applyStyle();
    auto weak = weakSelf<PadControllerSub>();
    // The controller is locked anew at each call, so a button used after it is gone does nothing.
    auto call = [weak](void (PadControllerSub::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    chrome.onContextMenu = call(&PadControllerSub::showContextMenu);
    chrome.onClose = call(&PadControllerSub::closeClicked);
    chrome.onOpenExternal = call(&PadControllerSub::openExternalClicked);
    chrome.onDragStarted = call(&PadControllerSub::dragStarted);
    chrome.onDragEnded = call(&PadControllerSub::dragEnded);
    chrome.onTurnIntoMain = call(&PadControllerSub::turnIntoMainClicked);
    chrome.setTurnIntoMainEnabled(true);
    // Waits for an idle main loop; layoutChrome tests pad_ again, as the pad may be gone by then.
    Glib::signal_idle().connect_once([weak] {
        if (auto self = weak.lock()) self->layoutChrome();
    });
}

void PadControllerSub::layoutChrome() {
    if (pad_) pad_->chrome().applyLayout(titleBarHeight());
}

void PadControllerSub::layoutPad(bool animated) {
    const auto info = padInfo();
    const auto recipe = info ? recipeFor(*info) : std::nullopt;
    if (!recipe || !pad_) return;
    pad_->setMinimumSize(recipe->minimumSubPadSize);
    if (recipe->maximumSubPadSize != Size{0, 0}) pad_->setMaximumSize(recipe->maximumSubPadSize);
    layoutChrome();
    PadController::layoutPad(animated);
    // Sets the minimum size again, now scaled by the zoom: a width of 400 at zoom 1.5 becomes 600.
    applyFrame(false);
    showTitle();
}

void PadControllerSub::showTitle() {
    if (!pad_) return;
    auto* c = content();
    if (!c) return;
    // A page between two titles (the next one not parsed yet, or none at all) leaves the last one standing.
    const auto title = c->padTitle();
    PadChrome& chrome = pad_->chrome();
    if (title && *title != chrome.title()) chrome.setTitle(*title);
}

void PadControllerSub::applyFrame(bool animated) {
    const auto info = padInfo();
    const auto recipe = info ? recipeFor(*info) : std::nullopt;
    if (!recipe || !pad_) return;
    pad_->setResizable(true);
    pad_->setMinimumSize(scaled(info->isMainPad ? recipe->minimumMainPadSize : recipe->minimumSubPadSize, info->zoom));
    pad_->setCornerRadius(kSubPadCornerRadius);
    // Must be set before the frame changes: saveFrame returns while it is true, so the clamped
    // frame does not replace the stored one.
    animating = true;
    if (pad_->padView()) pad_->pinPadView(titleBarHeight(), minWidth * info->zoom);
    pad_->chrome().setDragEnabled(!info->isMainPad);
    const Rect frame = targetFrame();
    auto finish = [this] {
        animating = false;
        if (!pad_) return;
        pad_->chrome().hideBadge();
        pad_->setAlpha(1);
        if (isFullscreen) return;
        if (auto* c = content())
            if (auto* widget = c->widget()) widget->grab_focus();
    };
    if (animated) {
        auto weak = weakSelf<PadControllerSub>();
        // The animation may outlast the controller, hence the weak reference. If a later
        // unanimated applyFrame has already cleared the flag, there is nothing left to finish.
        animateFrameTo(frame, kFrameAnimationSeconds, timingEaseInEaseOut(), [weak](bool) {
            auto self = weak.lock();
            if (!self || !self->animating) return;
            self->animating = false;
            if (self->pad_) self->pad_->chrome().hideBadge();
        });
        return;
    }
    setFrameNow(frame);
    finish();
}

Rect PadControllerSub::targetFrame() {
    auto screen = services_.mainScreen.screen();
    if (!screen) screen = services_.screens.screenUnderMouse();
    const auto info = padInfo();
    if (!screen || !info) return kNoScreenFrame;
    const Rect& s = screen->frame;
    Rect f = info->padFrame;
    // The size comes before the place, since centring needs it. A 1920 × 1080 screen gives a
    // factor of 0.7 and so 1344 × 756.
    if (f.width == 0 && f.height == 0) {
        const double k = subPadSizeFactor(s.width);
        f.width = s.width * k;
        f.height = s.height * k;
        services_.store.setPadFrame(padID(), f);
    }
    // An origin of 0, 0 counts as not placed yet. With the sizes above and a panel of 30, x is
    // (1920 - 1344) / 2 = 288 and y is (1080 - 30 - 756) / 2 = 147.
    if (f.x == 0 && f.y == 0) {
        // The top panel's thickness: the visible frame's top inset.
        const double bar = std::max(0.0, s.maxY() - screen->visibleFrame.maxY());
        f.x = s.x + (s.width - f.width) / 2;
        f.y = s.y + (s.height - bar - f.height) / 2;
        services_.store.setPadFrame(padID(), f);
    }
    return clampSubPadFrame(info->isMainPad, s, f);
}

void PadControllerSub::saveFrame() {
    if (animating || !pad_ || !padInfo()) return;
    services_.store.setPadFrame(padID(), pad_->frame());
}

void PadControllerSub::applyAlpha() {
    const auto info = padInfo();
    if (info && pad_) pad_->setAlpha(info->alpha);
}

void PadControllerSub::moveToActiveSpace() {
    if (isFullscreen || !pad_) return;
    pad_->orderOut();
    pad_->moveToCurrentDesktop();
    // It comes and goes with the main pad: while the pads are out it stays out, where no click outside would
    // hide it. Unlike a main pad's, it never activates the program.
    if (shown && services_.store.globalPrefs().mainState == PadState::Normal) pad_->orderFront();
}

void PadControllerSub::showContextMenu() {
    const auto info = padInfo();
    if (!info) return;
    services_.slides.armClickOutsideMonitor();
    auto weak = weakSelf<PadControllerSub>();
    PadMenuBinding binding;
    if (auto* c = content()) {
        binding.canGoBack = c->padCanGoBack();
        binding.canGoForward = c->padCanGoForward();
        // The menu stays up while the page can change, so the click asks again instead of relying
        // on the flag taken when the menu opened.
        binding.back = [weak] {
            auto self = weak.lock();
            auto* c = self ? self->content() : nullptr;
            if (c && c->padCanGoBack()) c->goBack();
        };
        binding.forward = [weak] {
            auto self = weak.lock();
            auto* c = self ? self->content() : nullptr;
            if (c && c->padCanGoForward()) c->goForward();
        };
        binding.reload = [weak] {
            if (auto self = weak.lock(); self && !self->closed) self->reload();
        };
    }
    binding.alpha = info->alpha;
    binding.setAlpha = [weak](double alpha) {
        auto self = weak.lock();
        if (!self || self->closed) return;
        // The store is written first, because applyAlpha reads the value back from the pad's
        // record.
        self->services_.store.setAlpha(self->padID(), alpha);
        self->applyAlpha();
    };
    binding.close = [weak] {
        if (auto self = weak.lock()) self->closeClicked();
    };
    services_.menus.popUpPadMenu(std::move(binding));
}

void PadControllerSub::closeThisPad() {
    // Asked as for a main pad's whole workspace; a sub pad closes alone.
    const std::string id = padID();
    services_.workspaces.closePad(id, true);
}

void PadControllerSub::closeClicked() {
    if (!closed) closeThisPad();
}

void PadControllerSub::openExternalClicked() {
    if (closed) return;
    // The page is opened outside while the pad still has it; closing comes after.
    openCurrPageInExternalBrowser();
    closeThisPad();
}

void PadControllerSub::turnIntoMainClicked() {
    if (!closed) services_.workspaces.turnIntoMainPad(padID());
}

void PadControllerSub::dragStarted() {
    if (!initialized || !pad_) return;
    const Rect frame = pad_->frame();
    // Just the origin is kept, with a zero size; dragEnded clears it.
    moveFrom = Rect{frame.x, frame.y, 0, 0};
}

void PadControllerSub::dragEnded() {
    if (!initialized) return;
    saveFrame();
    moveFrom.reset();
}

void PadControllerSub::close() {
    if (pad_) {
        // The handlers go before the base class closes the pad, so no button reaches a controller
        // that is shutting down.
        PadChrome& chrome = pad_->chrome();
        chrome.onContextMenu = nullptr;
        chrome.onClose = nullptr;
        chrome.onOpenExternal = nullptr;
        chrome.onTurnIntoMain = nullptr;
        chrome.onDragStarted = nullptr;
        chrome.onDragEnded = nullptr;
    }
    PadController::close();
}

} // namespace tav
