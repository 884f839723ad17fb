/*
 * Keeps a tray item in step with the hide preference and turns its events into either the menu or
 * a slide. updateStatusItem makes the item and routes its events to doSomeAction, where a left
 * press starts a timer and the next event, or the timer itself, decides the outcome. While the
 * menu is open, menuAttached_ blocks further actions and the click-outside monitor is paused.
 * Deferred callbacks check alive_ before they touch the object.
 */
#include "app/status/StatusItemHelper.hpp"

#include "app/ClickOutsideMonitor.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/ModifierFlags.hpp"
#include "state/GlobalPrefsStore.hpp"

namespace tav {

namespace {

// Alt with no Ctrl, Shift, Super or Caps Lock; NumLock does not count.
bool isOptionAlone(unsigned state) {
    const uint32_t flags = ModifierFlags::eventFlags(GdkModifierType(state), 0);
    return (flags & ModifierFlags::kDeviceIndependentMask) == ModifierFlags::kOption;
}

} // namespace

StatusItemHelper::StatusItemHelper(Scheduler& scheduler, GlobalPrefsStore& prefs, ClickOutsideMonitor& monitor,
                                   WorkspaceSlides& slides, MenuPopUp popUpMenu, ItemFactory makeItem)
    : scheduler_(scheduler),
      prefs_(prefs),
      monitor_(monitor),
      slides_(slides),
      popUpMenu_(std::move(popUpMenu)),
      makeItem_(std::move(makeItem)) {}

StatusItemHelper::~StatusItemHelper() {
    pressTimer_.cancel();
    removal_.cancel();
    statusItem_.reset();
}

void StatusItemHelper::updateStatusItem() {
    if (prefs_.globalPrefs().hideStatusIcon) {
        // Cancelling before posting leaves one removal waiting, however often this runs while the
        // icon is hidden.
        removal_.cancel();
        removal_ = scheduler_.post([this, alive = alive_.watch()] {
            if (!alive.ended()) removeStatusItem();
        });
        return;
    }
    // Shown again before the removal ran: the item stays.
    removal_.cancel();
    if (statusItem_) return;
    statusItem_ = makeItem_();
    // A factory that yields nothing leaves statusItem_ empty, so the next update tries again.
    if (!statusItem_) return;
    statusItem_->setEventHandler([this, alive = alive_.watch()](const StatusItemEvent& event) {
        if (!alive.ended()) doSomeAction(event);
    });
}

void StatusItemHelper::removeStatusItem() {
    pressTimer_.cancel();
    statusItem_.reset();
}

void StatusItemHelper::doSomeAction(const StatusItemEvent& event) {
    // The same click may have started the click-outside watch's slide-out: this click decides instead.
    if (event.outsideClick) monitor_.cancelLoseFocusAction();
    // Each event ends the pending hold, so a release before 0.5 s is read as a click and the timer
    // cannot act on it as well.
    pressTimer_.cancel();
    if (menuAttached_) return;
    switch (event.kind) {
    case StatusItemEvent::Kind::leftDown: {
        pressTimer_ = scheduler_.schedule(pressSeconds, [this, alive = alive_.watch()] {
            if (!alive.ended()) pressTimerFired();
        });
        return;
    }
    case StatusItemEvent::Kind::rightUp:
    case StatusItemEvent::Kind::menu:
        showMenu();
        return;
    case StatusItemEvent::Kind::leftUp:
        if (isOptionAlone(event.state))
            showMenu();
        else
            toggle(event.outsideClick);
        return;
    }
}

void StatusItemHelper::pressTimerFired() {
    pressTimer_.cancel();
    if (!statusItem_) return;
    // The button is read again when the timer fires: still down means a hold, otherwise the press
    // counts as a plain click.
    if (statusItem_->pointerState() & GDK_BUTTON1_MASK)
        showMenu();
    else
        toggle(false);
}

void StatusItemHelper::toggle(bool outsideClick) {
    if (prefs_.globalPrefs().mainState == PadState::Minimized) {
        if (outsideClick) {
            // If the watch slid the pads out at 10.0 and this click comes at 10.1, the 0.1 s gap
            // is under 0.3 and nothing happens; sliding in would undo what the same click just
            // did.
            const auto slidOut = monitor_.lastLoseFocusSlideOut();
            if (slidOut && scheduler_.now() - *slidOut < outsideSlideOutSeconds) return;
        }
        slides_.slideInCurrentWorkspace();
    } else {
        slides_.slideOut();
    }
}

void StatusItemHelper::showMenu() {
    if (menuAttached_) return;
    // Set before the pop-up, because `closed` may run inside that call; set afterwards, the flag
    // would stay true and block later clicks.
    menuAttached_ = true;
    // Clicks that close the menu land outside the pads: they must not slide them out.
    monitor_.pause(-1);
    popUpMenu_([this, alive = alive_.watch()] {
        if (alive.ended()) return;
        menuAttached_ = false;
        monitor_.resume(0);
    });
}

} // namespace tav
