/*
 * Each pointer event passes the pause flag, then the target's veto, then the classifier; when the
 * classifier accepts it, a short timer is armed that asks the target to lose focus. The target has
 * to be given before the first event arrives or the timer fires, since both call it. Callbacks
 * handed to the pointer monitor and the scheduler watch alive_, so one that arrives after
 * destruction does nothing.
 */
#include "app/ClickOutsideMonitor.hpp"

namespace tav {

ClickOutsideMonitor::ClickOutsideMonitor(GlobalPointerMonitor& monitor, Scheduler& scheduler,
                                         OutsideClickTarget& target)
    : ClickOutsideMonitor(monitor, scheduler) {
    actOn(target);
}

ClickOutsideMonitor::ClickOutsideMonitor(GlobalPointerMonitor& monitor, Scheduler& scheduler)
    : monitor_(monitor),
      scheduler_(scheduler) {}

ClickOutsideMonitor::~ClickOutsideMonitor() {
    pauseTimer_.cancel();
    loseFocusTimer_.cancel();
    if (monitor_.isInstalled()) monitor_.remove();
}

void ClickOutsideMonitor::start() {
    // An installed monitor keeps its pause, so restart() during a pause does not end it.
    if (monitor_.isInstalled()) return;
    monitor_.install([this, alive = alive_.watch()](const GlobalPointerMonitor::Event& event) {
        if (!alive.ended()) handleOutsideClick(event);
    });
    paused_ = false;
}

void ClickOutsideMonitor::remove() {
    if (!monitor_.isInstalled()) return;
    monitor_.remove();
    paused_ = false;
}

void ClickOutsideMonitor::cancelLoseFocusAction() {
    classifier_.cancel();
    clearLoseFocusTimer();
}

void ClickOutsideMonitor::clearLoseFocusTimer() {
    loseFocusTimer_.cancel(); // a fired handle tolerates this
    loseFocusTimer_ = {};
    hasLoseFocusTimer_ = false;
}

// An accepted click replaces a waiting timer: two clicks 0.01 s apart give one action, 0.02 s
// after the second.
void ClickOutsideMonitor::scheduleLoseFocusAction() {
    loseFocusTimer_.cancel();
    loseFocusTimer_ = scheduler_.schedule(loseFocusDelaySeconds, [this, alive = alive_.watch()] {
        if (alive.ended()) return;
        target_->loseFocusAction();
        // Read after the call, because the target may clear the flag during it; a flag still set
        // means no slide-out, and the old time stays.
        if (!hasLoseFocusTimer_) lastLoseFocusSlideOut_ = scheduler_.now();
    });
    hasLoseFocusTimer_ = true;
}

void ClickOutsideMonitor::pause(double seconds) {
    pauseTimer_.cancel();
    pauseTimer_ = {};
    // Zero seconds sets no end, so pause(5) followed by pause(0) lasts until something resumes it.
    if (seconds > 0) {
        pauseTimer_ = scheduler_.schedule(seconds, [this, alive = alive_.watch()] {
            if (!alive.ended()) resume(0);
        });
    }
    paused_ = true;
}

void ClickOutsideMonitor::resume(double seconds) {
    if (seconds > 0) {
        // Not stored: a later pause does not cancel it, and it ends whatever pause holds when it fires.
        scheduler_.schedule(seconds, [this, alive = alive_.watch()] {
            if (!alive.ended()) resume(0);
        });
        return;
    }
    pauseTimer_.cancel();
    pauseTimer_ = {};
    paused_ = false;
}

void ClickOutsideMonitor::restart() {
    cancelLoseFocusAction();
    start();
}

void ClickOutsideMonitor::handleOutsideClick(const GlobalPointerMonitor::Event& event) {
    if (paused_) return;
    if (target_->ignoreOutsideClicks()) return;
    if (classifier_.handle(event)) scheduleLoseFocusAction();
}

} // namespace tav
