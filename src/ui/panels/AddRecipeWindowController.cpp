#include "ui/panels/AddRecipeWindowController.hpp"

#include "controls/WindowFades.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/ScreenSpace.hpp"
#include "state/DataStore.hpp"
#include "ui/panels/AddRecipePanelRules.hpp"

#include <gdk/gdkx.h>

#include <cmath>

namespace tav {

namespace {

// Where the panel goes in GDK coordinates: over the main pad, or 300 x 200 centred on the screen under the
// pointer while there is no main pad frame to centre on.
Gdk::Rectangle panelPlace(const Rect& mainFrame) {
    const ScreenSpace& space = ScreenSpace::shared();
    if (const auto frame = favouritePanelFrame(mainFrame)) {
        const Rect gdk = space.toGdk(*frame);
        return {int(std::lround(gdk.x)), int(std::lround(gdk.y)), int(std::lround(gdk.width)),
                int(std::lround(gdk.height))};
    }
    const auto screen = space.screenUnderMouse() ? space.screenUnderMouse() : space.mainScreen();
    const Rect monitor = screen ? screen->gdkFrame : Rect{0, 0, 300, 200};
    return {int(monitor.x + (monitor.width - 300) / 2), int(monitor.y + (monitor.height - 200) / 2), 300, 200};
}

} // namespace

AddRecipeWindowController::AddRecipeWindowController(const DataStore& store, FavouriteActions& actions)
    : store_(store), addRecipeWin_(std::make_unique<AddRecipeWindow>()),
      self_(std::make_shared<AddRecipeWindowController*>(this)) {
    addRecipeView_ = std::make_unique<AddRecipeView>(store, actions, [this] { hide(); });
    addRecipeWin_->add(*addRecipeView_);
    addRecipeView_->show_all();
    // Before the default handler, so Escape and Return reach the panel before the fields.
    addRecipeWin_->signal_key_press_event().connect([this](GdkEventKey* event) { return keyPressed(event); }, false);
    addRecipeWin_->property_is_active().signal_changed().connect([this] { activeChanged(); });
}

AddRecipeWindowController::~AddRecipeWindowController() {
    cancelFadeOut(addRecipeWin_->gobj());
    addRecipeWin_->remove();
}

void AddRecipeWindowController::show(const std::string& domainID) {
    if (fading_ || windowShown_) return;
    windowShown_ = true;
    beenActive_ = false;
    const Gdk::Rectangle place = panelPlace(store_.globalPrefs().mainFrame);
    addRecipeWin_->set_default_size(place.get_width(), place.get_height());
    addRecipeWin_->resize(place.get_width(), place.get_height());
    addRecipeWin_->move(place.get_x(), place.get_y());
    addRecipeView_->configure(domainID);
    addRecipeWin_->show();
    GdkWindow* window = addRecipeWin_->get_window() ? addRecipeWin_->get_window()->gobj() : nullptr;
    if (window && GDK_IS_X11_WINDOW(window))
        addRecipeWin_->present(gdk_x11_get_server_time(window));
    else
        addRecipeWin_->present();
    addRecipeView_->titleField.grab_focus();
}

void AddRecipeWindowController::hide() {
    if (!windowShown_ || fading_) return;
    fading_ = true;
    std::weak_ptr<AddRecipeWindowController*> weak = self_;
    fadeOut(addRecipeWin_->gobj(), [weak] {
        if (auto self = weak.lock()) {
            (*self)->fading_ = false;
            (*self)->windowShown_ = false;
        }
    });
}

void AddRecipeWindowController::activeChanged() {
    if (addRecipeWin_->is_active()) {
        if (windowShown_) beenActive_ = true;
        return;
    }
    if (beenActive_) hide();
}

bool AddRecipeWindowController::keyPressed(GdkEventKey* event) {
    const auto macKey = MacKeyCodes::macKeyCodeForXKeycode(event->hardware_keycode);
    if (!macKey) return false;
    const std::uint32_t flags =
        ModifierFlags::eventFlags(static_cast<GdkModifierType>(event->state), event->hardware_keycode);
    AddRecipeView& view = *addRecipeView_;
    const PanelFields fields{view.titleField.isFocused(), view.titleField.get_text().empty(),
                             view.addressField.isFocused(), view.addressField.get_text().empty()};
    switch (decidePanelKey(flags, *macKey, fields)) {
    case PanelKey::notHandled:
        return false;
    case PanelKey::clearTitle:
        view.titleField.set_text("");
        break;
    case PanelKey::close:
        hide();
        break;
    case PanelKey::clearAddress:
        view.addressField.set_text("");
        break;
    case PanelKey::focusTitle:
        view.titleField.grab_focus();
        break;
    case PanelKey::focusAddress:
        view.addressField.grab_focus();
        break;
    case PanelKey::confirm:
        view.confirm();
        break;
    }
    return true;
}

} // namespace tav
