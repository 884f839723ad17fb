#pragma once
// A window of another X client that the window manager frames, to be dragged by its title bar.

// Xlib stays out of the header: its macros clash with the test framework's names.
struct _XDisplay;

namespace tav::test {

class ManagedWindow {
  public:
    ManagedWindow();
    ~ManagedWindow();
    ManagedWindow(const ManagedWindow&) = delete;
    ManagedWindow& operator=(const ManagedWindow&) = delete;

    // Root coordinates of a point on the title bar, once the window manager has framed, placed and mapped
    // the window; false until then.
    bool titleBar(int& x, int& y);

  private:
    _XDisplay* display_;
    unsigned long window_;
    bool mapped_ = false;
};

} // namespace tav::test
