#pragma once
// The thin adapter between the application's life (launch, addresses from other programs, a second launch,
// termination) and the coordinators.
#include <string>
#include <vector>

namespace tav {

class AppShell;
class GlobalPrefsStore;
class Slides;
class StoredDocuments;
class Workspaces;

class AppDelegate {
  public:
    AppDelegate(Workspaces& workspaces, Slides& slides, GlobalPrefsStore& prefs, StoredDocuments& documents,
                AppShell& shell)
        : workspaces_(workspaces),
          slides_(slides),
          prefs_(prefs),
          documents_(documents),
          shell_(shell) {}

    // What the address changed is on the disk when this returns, a slide's held saves or not: the launch that
    // handed it over is answered then, and a kill right after must not lose it. Answers why nothing opened, or
    // nothing once the pad did.
    std::string openSchemeURL(const std::vector<std::string>& uris);
    // A second launch while running: bring the status icon back when hidden, then slide in.
    void handleReopen();

  private:
    Workspaces& workspaces_;
    Slides& slides_;
    GlobalPrefsStore& prefs_;
    StoredDocuments& documents_;
    AppShell& shell_;
};

} // namespace tav
