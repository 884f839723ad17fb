#include "app/DesktopStartupSteps.hpp"

#include "app/AppUpdateController.hpp"
#include "app/DesktopObservers.hpp"
#include "app/PadMenuPopups.hpp"
#include "app/SettingsSaveWarning.hpp"
#include "app/UsageSignals.hpp"

#include "controls/ThemeHelper.hpp"
#include "platform/ExternalQueryService.hpp"
#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/LoginDetector.hpp"
#include "platform/Paths.hpp"
#include "platform/UserDefaults.hpp"
#include "recipes/RecipeStore.hpp"
#include "state/DataStore.hpp"
#include "state/StoredDocuments.hpp"
#include "ui/menus/SliderMenuItem.hpp"
#include "web/stores/PadWebViewDataStores.hpp"

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

namespace tav {

DesktopStartupSteps::DesktopStartupSteps(RecipeStore& recipes, const DataStore& store, const StoredDocuments& documents,
                                         const FileUserDefaults& defaults, SettingsSaveWarning& warning,
                                         Gtk::Menu& padMenu, AppUpdateController& updates, UsageSignals& usage,
                                         ExternalQueryService& externalQuery)
    : recipes_(recipes),
      store_(store),
      documents_(documents),
      defaults_(defaults),
      warning_(warning),
      padMenu_(padMenu),
      updates_(updates),
      usage_(usage),
      externalQuery_(externalQuery) {}

void DesktopStartupSteps::loadRecipes() {
    recipes_.loadRecipes();
    recipes_.downloadRecipes(false);
}

void DesktopStartupSteps::tellKeptCopies() {
    std::vector<std::string> files;
    for (const auto& copy : documents_.keptCopies())
        files.push_back(paths::join(defaults_.directory(), copy.copyKey));
    warning_.documentsNotUsed(files, store_.keptPrivate(), store_.lostWorkspaces());
}

// The workspace stores are kept by the names the stored pads and workspaces use; after any damage to them, all
// are kept, as a sign-in lost with a folder is not brought back by mending the settings.
void DesktopStartupSteps::pruneUnusedDataStores() {
    const auto inUse = store_.websiteDataInUse();
    if (!inUse) {
        log::warning(
            "The stored pads or workspaces were missing or did not read whole; every website data folder is kept");
        return;
    }
    PadWebViewDataStores::shared().pruneUnused(*inUse);
}

void DesktopStartupSteps::readDarkTheme() { ThemeHelper::shared().refreshDarkTheme(); }

// The opacity item gets a submenu with a slider from 0.3 to 1.0; each sub pad binds it to itself while it
// shows the menu.
void DesktopStartupSteps::buildOpacityMenu() {
    auto* item = PadMenuPopups::item(padMenu_, PadMenuPopups::Item::opacity);
    if (!item) return;
    auto* submenu = Gtk::manage(new Gtk::Menu());
    auto* slider = Gtk::manage(new SliderMenuItem(localized("Opacity")));
    slider->setup(0.3, 1.0);
    slider->setValueSilently(1.0);
    submenu->append(*slider);
    submenu->show_all();
    item->set_submenu(*submenu);
}

void DesktopStartupSteps::setupUpdates() { updates_.setup(); }
// Start-up runs only in the instance that owns the bus name, so only it answers.
void DesktopStartupSteps::registerExternalCommands() { externalQuery_.exportOnApplication(); }
// Nothing is ever reported explicitly, and this platform has no crash-report client to start.
void DesktopStartupSteps::startReporting() {
    if (!defaults_.stringOrEmpty(defaults_keys::kCrashReportURL).empty())
        log::info("Crash reports have no client on this platform; the crash-report address is not used");
    usage_.start();
}
void DesktopStartupSteps::addObservers() { observers_->add(); }
void DesktopStartupSteps::removeObservers() { observers_->remove(); }
bool DesktopStartupSteps::isJustLoggedIn() { return LoginDetector::isJustLoggedIn(); }
void DesktopStartupSteps::sendLaunchSignal() { usage_.send("Launch"); }
void DesktopStartupSteps::startUpdateChecks() { updates_.startChecking(); }
void DesktopStartupSteps::sendAwakeSignal() { usage_.send("Awake"); }
// Without an updater (no service address) this asks nothing.
void DesktopStartupSteps::checkForUpdateNow() { updates_.checkNow(); }
void DesktopStartupSteps::downloadRecipesInBackground() { recipes_.downloadRecipes(true); }

} // namespace tav
