#include "app/AppPadHost.hpp"

#include "app/AppController.hpp"
#include "app/AppShell.hpp"
#include "app/LivePads.hpp"
#include "app/UnbuiltSteps.hpp"
#include "pads/GdkScreenSource.hpp"
#include "pads/PadControllerMain.hpp"
#include "ui/SidebarController.hpp"

#include <gio/gio.h>

namespace tav {

AppPadHost::AppPadHost(AppController& app, AppShell& shell, SidebarController& sidebar, LivePads& live,
                       GdkScreenSource& screens, UnbuiltSteps& unbuilt, MainMenu mainMenu)
    : app_(app), shell_(shell), sidebar_(sidebar), live_(live), screens_(screens), unbuilt_(unbuilt),
      mainMenu_(std::move(mainMenu)) {}

bool AppPadHost::anyPadInFullscreen() const { return live_.anyInFullscreen(); }

std::optional<PadScreen> AppPadHost::currMainScreen() const {
    if (!app_.currMainScreen()) return std::nullopt;
    for (const auto& screen : screens_.screens())
        if (screen.number == *app_.currMainScreen()) return screen;
    return std::nullopt;
}

void AppPadHost::setCurrMainScreen(const PadScreen& screen) { app_.setCurrMainScreen(screen.number); }
void AppPadHost::closePad(const std::string& padID, bool) { app_.closePad(padID); }
bool AppPadHost::handlePadShortcut(const PadKeyEvent& event) { return app_.handlePadShortcut(event); }
bool AppPadHost::setWorkspaceOffloaded(const std::string&) { return unbuilt_.setWorkspaceOffloaded(); }

void AppPadHost::armClickOutsideMonitor() {
    app_.cancelLoseFocusAction();
    app_.startFocusMonitor();
}

void AppPadHost::showTrackers() { shell_.showTrackers(); }
void AppPadHost::raiseTrackers() { shell_.showTrackers(); }
void AppPadHost::rebuildTrackers() { shell_.rebuildTrackers(); }

void AppPadHost::attachSidebar(PadControllerMain& controller) {
    if (Pad* window = live_.window(controller.padID())) sidebar_.attach(controller.padID(), *window);
}

void AppPadHost::setSidebarShown(bool shown) { shell_.setSidebarShown(shown); }
void AppPadHost::refreshSidebarIcons() { shell_.refreshSidebarIcons(); }
void AppPadHost::updateStatusItemImage() { shell_.refreshStatusImage(); }

void AppPadHost::showPadMainMenu(bool) {
    if (!mainMenu_) return;
    sidebar_.sidebarMenuShown = true;
    mainMenu_([this] { sidebar_.sidebarMenuShown = false; });
}

bool AppPadHost::sidebarMenuShown() const { return sidebar_.sidebarMenuShown; }

bool AppPadHost::isAppActive() const { return unbuilt_.isAppActive(); }
void AppPadHost::activateApp() { unbuilt_.activateApp(); }
void AppPadHost::deactivateApp() { unbuilt_.deactivateApp(); }
void AppPadHost::hideApp() { unbuilt_.hideApp(); }

void AppPadHost::openInBrowser(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
    g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr);
}

} // namespace tav
