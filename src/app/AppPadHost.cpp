/*
 * Answers the pads' requests by passing them to the controller, the shell, the sidebar, the live
 * pads or the app activation. The pad menu is the part with a life cycle of its own: one Gtk::Menu
 * serves whichever pad opened it last. popUpPadMenu stores that pad's actions in bound_, the item
 * handlers connected in the constructor read them on activation, and an idle callback drops them
 * after the menu has closed. The click-outside monitor is paused before the menu opens and given a
 * short pause again when it closes.
 */
#include "app/AppPadHost.hpp"

#include "app/AppController.hpp"
#include "app/AppMenus.hpp"
#include "app/DesktopShell.hpp"
#include "app/LivePads.hpp"
#include "controls/MenuPopup.hpp"
#include "controls/ThemeHelper.hpp"
#include "pads/GdkScreenSource.hpp"
#include "pads/PadControllerMain.hpp"
#include "platform/AppActivation.hpp"
#include "ui/menus/SliderMenuItem.hpp"
#include "ui/sidebar/SidebarController.hpp"

#include <glibmm/main.h>
#include <gtkmm/menu.h>

#include <gio/gio.h>

namespace tav {

AppPadHost::AppPadHost(AppController& app, DesktopShell& shell, SidebarController& sidebar, LivePads& live,
                       GdkScreenSource& screens, AppActivation& activation, Gtk::Menu& padMenu, MainMenu mainMenu)
    : app_(app), shell_(shell), sidebar_(sidebar), live_(live), screens_(screens), activation_(activation),
      padMenu_(padMenu), mainMenu_(std::move(mainMenu)) {
    // The handlers are connected once, to the items the menu holds now, so it must be filled
    // before this constructor runs. An item added later would get no handler here.
    for (auto* child : padMenu_.get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        if (!item) continue;
        const int tag = GPOINTER_TO_INT(item->get_data("tag"));
        item->signal_activate().connect([this, tag] {
            if (!bound_) return;
            // The copy keeps the chosen function alive while it runs, even if the action resets or
            // replaces bound_.
            const PadMenuBinding binding = *bound_;
            // The tag picks the action. An item without a tag reads as 0 and, like tag 4 with the
            // opacity submenu, gets an empty function and does nothing here.
            const std::function<void()> action = tag == 1   ? binding.back
                                                 : tag == 2 ? binding.forward
                                                 : tag == 3 ? binding.reload
                                                 : tag == 6 ? binding.close
                                                            : nullptr;
            if (action) action();
        });
    }
    // GTK closes the menu before the chosen item runs, so the binding is dropped one turn later.
    padMenu_.signal_deactivate().connect([this] {
        app_.slides.monitor().pause(AppMenus::closingPauseSeconds);
        unbindLater_.disconnect();
        // The callback remembers which binding was closing. If the menu is popped up again before
        // the idle turn, bound_ points to a newer binding and is left alone. Returning false makes
        // the callback run once.
        unbindLater_ = Glib::signal_idle().connect([this, closing = bound_] {
            if (bound_ == closing) unbindPadMenu();
            return false;
        });
    });
}

// The idle callback holds a plain this pointer, so one still waiting must not outlive the host.
AppPadHost::~AppPadHost() { unbindLater_.disconnect(); }

namespace {
Gtk::MenuItem* itemTagged(Gtk::Menu& menu, int tag) {
    for (auto* child : menu.get_children())
        if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item && GPOINTER_TO_INT(item->get_data("tag")) == tag)
            return item;
    return nullptr;
}

// The slider is expected as the first child of the submenu under the item tagged 4. If any step of
// that path fails the result is null, and callers go on without a slider.
SliderMenuItem* opacitySlider(Gtk::Menu& menu) {
    auto* item = itemTagged(menu, 4);
    auto* submenu = item ? item->get_submenu() : nullptr;
    if (!submenu) return nullptr;
    const auto children = submenu->get_children();
    return children.empty() ? nullptr : dynamic_cast<SliderMenuItem*>(children.front());
}
} // namespace

// Each pop-up makes a new shared binding, even for the same pad, so comparing pointers tells one
// opening of the menu from the next.
void AppPadHost::popUpPadMenu(PadMenuBinding binding) {
    bound_ = std::make_shared<PadMenuBinding>(std::move(binding));
    // An item needs both an action and somewhere to go: with canGoBack true but no back function,
    // it stays greyed out.
    if (auto* back = itemTagged(padMenu_, 1)) back->set_sensitive(bound_->back && bound_->canGoBack);
    if (auto* forward = itemTagged(padMenu_, 2)) forward->set_sensitive(bound_->forward && bound_->canGoForward);
    if (auto* slider = opacitySlider(padMenu_)) {
        slider->setValueSilently(bound_->alpha);
        // The slider outlives the pop-up, so its handler checks that its own binding is still the
        // current one. A value change that comes after another pad took the menu is ignored.
        slider->onSliderValueChange = [this, bound = bound_](SliderMenuItem&, double value) {
            if (bound_ == bound && bound->setAlpha) bound->setAlpha(value);
        };
    }
    // A click on the menu is a click outside the pads: keep it from sliding them out.
    app_.slides.monitor().pause(-1);
    MenuPopup::applyLook(padMenu_, isDarkTheme());
    padMenu_.popup_at_pointer(nullptr);
    // A menu that could not show (no pointer grab) never closes either.
    if (!padMenu_.get_visible()) {
        // No deactivate signal will come in this case, so the binding and the pause are undone
        // here; otherwise the monitor would stay paused.
        unbindPadMenu();
        app_.slides.monitor().resume(0);
    }
}

// Clearing the slider's handler matters as well as resetting bound_, since the handler holds a
// second reference that would keep the pad's actions alive.
void AppPadHost::unbindPadMenu() {
    bound_.reset();
    if (auto* slider = opacitySlider(padMenu_)) slider->onSliderValueChange = nullptr;
}

bool AppPadHost::anyPadInFullscreen() const { return live_.anyInFullscreen(); }

// The slides keep only a screen number, which is matched against the present screens. A number
// whose screen is gone gives no value, as does having none set.
std::optional<PadScreen> AppPadHost::currMainScreen() const {
    if (!app_.slides.currMainScreen()) return std::nullopt;
    for (const auto& screen : screens_.screens())
        if (screen.number == *app_.slides.currMainScreen()) return screen;
    return std::nullopt;
}

void AppPadHost::setCurrMainScreen(const PadScreen& screen) { app_.slides.setCurrMainScreen(screen.number); }
void AppPadHost::closePad(const std::string& padID, bool closeWorkspace) {
    app_.workspaces.closePad(padID, closeWorkspace);
}
bool AppPadHost::handlePadShortcut(const PadKeyEvent& event) { return app_.hotKeys.handlePadShortcut(event); }
bool AppPadHost::setWorkspaceOffloaded(const std::string& workspaceID) {
    return app_.workspaces.setWorkspaceOffloaded(workspaceID);
}
void AppPadHost::turnIntoMainPad(const std::string& padID) { app_.workspaces.turnIntoMainPad(padID); }

// A lose-focus action still waiting is cancelled before the monitor starts, so it does not act on
// the newly armed state.
void AppPadHost::armClickOutsideMonitor() {
    app_.slides.monitor().cancelLoseFocusAction();
    app_.slides.monitor().start();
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
    // The flag is set before the call because the menu may run its callback before returning, when
    // nothing could be shown. Set afterwards, it would stay true with no menu open.
    sidebar_.sidebarMenuShown = true;
    mainMenu_([this] { sidebar_.sidebarMenuShown = false; });
}

bool AppPadHost::sidebarMenuShown() const { return sidebar_.sidebarMenuShown; }

bool AppPadHost::isAppActive() const { return activation_.isActive(); }
void AppPadHost::activateApp() { activation_.activate(); }
void AppPadHost::deactivateApp() { activation_.deactivate(); }
void AppPadHost::hideApp() { activation_.hide(); }
std::uint32_t AppPadHost::userEventTime() const { return AppActivation::latestUserTime(app_.hotKeys.hotKeyTime()); }

void AppPadHost::openInBrowser(const std::string& url) {
    // Searching backwards from position 0 is a prefix test. An address with another scheme, such
    // as file or mailto, is dropped without a message.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
    g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr);
}

} // namespace tav
