#pragma once
// The thin adapter between the application's life (launch, addresses from other programs, a second launch,
// termination) and the central controller.
#include <string>
#include <vector>

namespace tav {

class AppController;
class AppShell;
class DataStore;

class AppDelegate {
  public:
    AppDelegate(AppController& controller, DataStore& store, AppShell& shell)
        : controller_(controller), store_(store), shell_(shell) {}

    void openSchemeURL(const std::vector<std::string>& uris);
    // A second launch while running: bring the status icon back when hidden, then slide in.
    void handleReopen();

  private:
    AppController& controller_;
    DataStore& store_;
    AppShell& shell_;
};

} // namespace tav
