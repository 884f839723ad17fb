#pragma once
// X11 has no desktop overview that tells when it shows, so `watchShown` never reports and every desktop change
// is handled at once. The input monitor is real: raw pointer events on the program's own X connection.
#include "platform/MissionControlSource.hpp"

namespace tav {

class X11EventConnection;

class X11MissionControlSource final : public MissionControlSource {
  public:
    explicit X11MissionControlSource(X11EventConnection& connection) : connection_(connection) {}
    ~X11MissionControlSource() override { removeInputMonitor(); }
    X11MissionControlSource(const X11MissionControlSource&) = delete;
    X11MissionControlSource& operator=(const X11MissionControlSource&) = delete;

    void watchShown(std::function<void()>) override {}
    void installInputMonitor(std::function<void()> input) override;
    void removeInputMonitor() override;

  private:
    X11EventConnection& connection_;
    std::function<void()> input_;
    int listener_ = 0;
};

} // namespace tav
