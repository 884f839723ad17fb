#include "app/ClickOutsideMonitor.hpp"

namespace tav {

ClickOutsideMonitor::ClickOutsideMonitor(GlobalPointerMonitor& monitor, Scheduler& scheduler,
                                         OutsideClickTarget& target)
    : ClickOutsideMonitor(monitor, scheduler) {
    actOn(target);
}

ClickOutsideMonitor::ClickOutsideMonitor(GlobalPointerMonitor& monitor, Scheduler& scheduler)
    : monitor_(monitor),
      scheduler_(scheduler),
      self_(std::make_shared<ClickOutsideMonitor*>(this)) {}

ClickOutsideMonitor::~ClickOutsideMonitor() {
    pauseTimer_.cancel();
    loseFocusTimer_.cancel();
    if (monitor_.isInstalled()) monitor_.remove();
}

void ClickOutsideMonitor::start() {
    if (monitor_.isInstalled()) return;
    std::weak_ptr<ClickOutsideMonitor*> weak = self_;
    monitor_.install([weak](const GlobalPointerMonitor::Event& event) {
        if (auto self = weak.lock()) (*self)->handleOutsideClick(event);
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

void ClickOutsideMonitor::scheduleLoseFocusAction() {
    loseFocusTimer_.cancel();
    std::weak_ptr<ClickOutsideMonitor*> weak = self_;
    loseFocusTimer_ = scheduler_.schedule(loseFocusDelaySeconds, [weak] {
        if (auto self = weak.lock()) {
            ClickOutsideMonitor* monitor = *self;
            monitor->target_->loseFocusAction();
            if (!monitor->hasLoseFocusTimer_) monitor->lastLoseFocusSlideOut_ = monitor->scheduler_.now();
        }
    });
    hasLoseFocusTimer_ = true;
}

void ClickOutsideMonitor::pause(double seconds) {
    pauseTimer_.cancel();
    pauseTimer_ = {};
    if (seconds > 0) {
        std::weak_ptr<ClickOutsideMonitor*> weak = self_;
        pauseTimer_ = scheduler_.schedule(seconds, [weak] {
            if (auto self = weak.lock()) (*self)->resume(0);
        });
    }
    paused_ = true;
}

void ClickOutsideMonitor::resume(double seconds) {
    if (seconds > 0) {
        // Not stored: a later pause does not cancel it, and it ends whatever pause holds when it fires.
        std::weak_ptr<ClickOutsideMonitor*> weak = self_;
        scheduler_.schedule(seconds, [weak] {
            if (auto self = weak.lock()) (*self)->resume(0);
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
