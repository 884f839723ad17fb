#pragma once
// The window a page's element plays in while in full screen. The engine full-screens the view's toplevel,
// and the pad window slides away meanwhile, so the view moves into a bare window of its own for that time and
// back into its pad when the window leaves full screen.
#include <functional>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventWindowState GdkEventWindowState;
typedef struct _GParamSpec GParamSpec;
typedef struct _GObject GObject;

namespace tav {

class FullscreenHostWindow {
  public:
    struct Events {
        // The window left full screen and the view is back in its pad.
        std::function<void()> exited;
        // The window became active while a mouse button was down.
        std::function<void()> activatedByClick;
    };
    // `view` goes back into `home` (a container) when the element leaves full screen.
    FullscreenHostWindow(GtkWidget* view, GtkWidget* home, Events events);
    ~FullscreenHostWindow();
    FullscreenHostWindow(const FullscreenHostWindow&) = delete;
    FullscreenHostWindow& operator=(const FullscreenHostWindow&) = delete;

    // Moves the view into the window and shows it, ready for the engine to make it full screen.
    void enter();
    // The engine is about to leave full screen: activation no longer counts.
    void willExit();
    bool holdsView() const { return holding_; }

  private:
    static int stateChanged(GtkWidget* window, GdkEventWindowState* event, FullscreenHostWindow* self);
    static void activeChanged(GObject* window, GParamSpec*, FullscreenHostWindow* self);
    void moveBack();
    void dropWindow();

    GtkWidget* view_;
    GtkWidget* home_;
    Events events_;
    GtkWidget* window_ = nullptr;
    bool holding_ = false;
    bool fullscreen_ = false;
    unsigned long activeHandler_ = 0;
};

} // namespace tav
