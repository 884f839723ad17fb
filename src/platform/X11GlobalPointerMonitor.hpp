#pragma once
// XInput2 raw button events on the root window of the event connection. Raw events carry the physical
// button, so they go through the pointer mapping; raw motion is selected only while the left button is down.
#include "platform/GlobalPointerMonitor.hpp"

#include <vector>

typedef union _XEvent XEvent;

namespace tav {

class X11EventConnection;

class X11GlobalPointerMonitor final : public GlobalPointerMonitor {
  public:
    explicit X11GlobalPointerMonitor(X11EventConnection& connection);
    ~X11GlobalPointerMonitor() override;
    X11GlobalPointerMonitor(const X11GlobalPointerMonitor&) = delete;
    X11GlobalPointerMonitor& operator=(const X11GlobalPointerMonitor&) = delete;

    void install(Handler handler) override;
    void remove() override;
    bool isInstalled() const override { return listener_ != 0; }

  private:
    void handle(const XEvent& event);
    void refreshPointerMapping();
    int logicalButton(int physical) const;
    bool pointerPosition(double& x, double& y) const;
    void endGesture();

    X11EventConnection& connection_;
    Handler handler_;
    int listener_ = 0;
    std::vector<unsigned char> pointerMapping_;
    bool pressed_ = false;
    bool motionHeld_ = false;
    bool ours_ = false; // the gesture started on one of our windows
};

} // namespace tav
