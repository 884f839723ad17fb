#pragma once
// An XEmbed system tray on the test's X display: owns _NET_SYSTEM_TRAY_S0 and docks every icon that asks into
// a socket of its own window, so tray icons can be clicked through XTest.
#include <gtk/gtk.h>

namespace tav::test {

class FakeSystemTray {
  public:
    FakeSystemTray();
    ~FakeSystemTray();
    FakeSystemTray(const FakeSystemTray&) = delete;
    FakeSystemTray& operator=(const FakeSystemTray&) = delete;

    bool owned() const { return owned_; }
    bool hasDocked() const;
    // Centre of the docked icon in root coordinates.
    void iconCentre(int& x, int& y) const;

  private:
    static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer self);

    GtkWidget* window_ = nullptr;
    GtkWidget* socket_ = nullptr;
    bool owned_ = false;
};

} // namespace tav::test
