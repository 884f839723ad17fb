#pragma once
// Watches for a click in another program while the pads are in, and turns it into the lose-focus action
// 0.02 s after the mouse-up. Pauses keep it silent (for a time or until resumed); the pause flag lives
// apart from the installed monitor: installing clears it, and a delayed resume ends whatever pause holds.
#include "app/OutsideClickClassifier.hpp"
#include "platform/GlobalPointerMonitor.hpp"
#include "platform/LifeToken.hpp"
#include "platform/OutsideClickPause.hpp"
#include "platform/Scheduler.hpp"
#include "platform/SetOnce.hpp"

#include <memory>
#include <optional>

namespace tav {

// What an outside click acts on: the slides.
class OutsideClickTarget {
  public:
    virtual ~OutsideClickTarget() = default;
    // True when events must be dropped: no main pad for the focused workspace, or a sheet on its window.
    virtual bool ignoreOutsideClicks() const = 0;
    // Runs when the lose-focus timer fires.
    virtual void loseFocusAction() = 0;
};

class ClickOutsideMonitor final : public OutsideClickPause {
  public:
    static constexpr double loseFocusDelaySeconds = 0.02;

    ClickOutsideMonitor(GlobalPointerMonitor& monitor, Scheduler& scheduler, OutsideClickTarget& target);
    // For a target made after the monitor (the slides arm it): actOn gives it once, before any click comes.
    ClickOutsideMonitor(GlobalPointerMonitor& monitor, Scheduler& scheduler);
    ~ClickOutsideMonitor() override;
    ClickOutsideMonitor(const ClickOutsideMonitor&) = delete;
    ClickOutsideMonitor& operator=(const ClickOutsideMonitor&) = delete;
    void actOn(OutsideClickTarget& target) { target_.set(target); }

    void start();
    void remove();
    bool isInstalled() const { return monitor_.isInstalled(); }

    void cancelLoseFocusAction();
    void scheduleLoseFocusAction();
    // The fired or pending timer, kept until the action clears it.
    bool hasLoseFocusTimer() const { return hasLoseFocusTimer_; }
    void clearLoseFocusTimer();
    // When a fired lose-focus action last acted (it clears the timer exactly when it slid the pads out).
    std::optional<double> lastLoseFocusSlideOut() const { return lastLoseFocusSlideOut_; }

    void pause(double seconds) override;
    void resume(double seconds) override;
    void restart() override;
    bool isPaused() const { return paused_; }

    void handleOutsideClick(const GlobalPointerMonitor::Event& event);

  private:
    GlobalPointerMonitor& monitor_;
    Scheduler& scheduler_;
    SetOnce<OutsideClickTarget&> target_;
    OutsideClickClassifier classifier_;
    bool paused_ = false;
    TimerHandle pauseTimer_;
    TimerHandle loseFocusTimer_;
    bool hasLoseFocusTimer_ = false;
    std::optional<double> lastLoseFocusSlideOut_;
    // Timers watch it, so none runs into a destroyed monitor.
    LifeToken alive_;
};

} // namespace tav
