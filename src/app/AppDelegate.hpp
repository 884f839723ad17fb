#pragma once
// The thin adapter between the application's life (launch, addresses from other programs, a second launch,
// termination) and the coordinators.
#include <string>
#include <vector>

namespace tav {

class AppShell;
class GlobalPrefsStore;
class Slides;
class Workspaces;

class AppDelegate {
  public:
    AppDelegate(Workspaces& workspaces, Slides& slides, GlobalPrefsStore& prefs, AppShell& shell)
        : workspaces_(workspaces),
          slides_(slides),
          prefs_(prefs),
          shell_(shell) {}

    void openSchemeURL(const std::vector<std::string>& uris);
    // A second launch while running: bring the status icon back when hidden, then slide in.
    void handleReopen();

  private:
    Workspaces& workspaces_;
    Slides& slides_;
    GlobalPrefsStore& prefs_;
    AppShell& shell_;
};

} // namespace tav
