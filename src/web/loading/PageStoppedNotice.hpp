#pragma once
// What a pad shows over its page while the page's web process is dead and the page waits to be loaded again:
// drawn by the program itself, so it is there from the moment the process died until the page is back, with
// no web process started to paint it during the pause. Its words follow whether the pad is on screen.
#include "platform/GOwned.hpp"

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace tav {

class PageStoppedNotice {
  public:
    PageStoppedNotice();
    ~PageStoppedNotice();
    PageStoppedNotice(const PageStoppedNotice&) = delete;
    PageStoppedNotice& operator=(const PageStoppedNotice&) = delete;

    // Laid over the whole view; hidden until shown.
    GtkWidget* widget() const { return notice_.get(); }
    // The address and the reason are shown as plain text.
    void show(const std::string& address, const std::string& reason, int pauseSeconds);
    void hide();

  private:
    void sayWhen(bool padShown);

    GRef<GtkWidget> notice_;
    int pauseSeconds_ = 0;
    GtkWidget* address_ = nullptr;
    GtkWidget* reason_ = nullptr;
    GtkWidget* note_ = nullptr;
};

} // namespace tav
