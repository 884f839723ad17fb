#pragma once
// The program as one application on a desktop that knows only windows: it counts as active while one of
// its windows has the focus; hiding it hides its pad and panel windows (those marked below) and activating
// it brings back what hiding took away; deactivating hands the focus to the topmost window of another
// program.
#include <set>

typedef struct _GtkWindow GtkWindow;

namespace tav {

class AppActivation {
  public:
    // A window carrying this object data (any non-null value) goes and comes with the application.
    static constexpr const char* kHiddenWithAppKey = "tav-hidden-with-app";
    static void markHiddenWithApp(GtkWindow* window);

    bool isActive() const;
    void activate();
    void hide();
    void deactivate();

  private:
    std::set<GtkWindow*> hidden_;
};

} // namespace tav
