/*
 * Runs the favourite panel from opening to fade-out. show fills the view and places the window;
 * the view's done callback, Escape and loss of focus all end in hide. windowShown_ stays true
 * until the fade has finished, so a new show is ignored until then. Keys are translated to mac key
 * codes, judged by decidePanelKey and carried out here on the view's fields.
 */
#include "ui/panels/AddRecipeWindowController.hpp"

#include "controls/WindowFades.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/ScreenSpace.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "ui/panels/AddRecipePanelRules.hpp"

namespace tav {

namespace {

// Over the main pad, or 300 x 200 centred on the screen under the pointer while there is no main pad frame to
// centre on.
PanelPlace panelPlace(const Rect& mainFrame) {
    if (const auto frame = favouritePanelFrame(mainFrame)) return PanelPlace::sizedTo(*frame);
    const ScreenSpace& space = ScreenSpace::shared();
    // The main screen serves when the pointer is on no known screen.
    const auto screen = space.screenUnderMouse() ? space.screenUnderMouse() : space.mainScreen();
    const Rect monitor = screen ? screen->gdkFrame : Rect{0, 0, 300, 200};
    // On a 1920 x 1080 monitor at the origin this gives (810, 440).
    return {int(monitor.x + (monitor.width - 300) / 2), int(monitor.y + (monitor.height - 200) / 2), 300, 200};
}

} // namespace

AddRecipeWindowController::AddRecipeWindowController(const IndexPageStore& indexPage, const GlobalPrefsStore& prefs,
                                                     FavouriteActions& actions)
    : prefs_(prefs),
      addRecipeWin_(std::make_unique<AddRecipeWindow>()) {
    addRecipeView_ = std::make_unique<AddRecipeView>(indexPage, actions, [this] { hide(); });
    addRecipeWin_->add(*addRecipeView_);
    addRecipeView_->show_all();
    // Before the default handler, so Escape and Return reach the panel before the fields.
    addRecipeWin_->signal_key_press_event().connect([this](GdkEventKey* event) { return keyPressed(event); }, false);
    addRecipeWin_->property_is_active().signal_changed().connect([this] { activeChanged(); });
}

AddRecipeWindowController::~AddRecipeWindowController() {
    // A fade still running must not go on with a window that is about to be destroyed.
    cancelFadeOut(addRecipeWin_->gobj());
    // The view is owned by its own pointer here, so it is taken out of the window before either
    // goes.
    addRecipeWin_->remove();
}

void AddRecipeWindowController::show(const std::string& domainID) {
    if (fading_ || windowShown_) return;
    windowShown_ = true;
    // The window may report being inactive before it first gains focus; until it has been active,
    // that must not close it.
    beenActive_ = false;
    addRecipeView_->configure(domainID);
    addRecipeWin_->present(panelPlace(prefs_.globalPrefs().mainFrame), &addRecipeView_->titleField);
}

void AddRecipeWindowController::hide() {
    if (!windowShown_ || fading_) return;
    // Blocks a second hide, since closing can be asked for again while the window fades, for
    // instance by the focus moving away.
    fading_ = true;
    // The callback may run after this controller is gone, so it checks the watch before touching
    // any member.
    addRecipeWin_->fadeOut([this, alive = alive_.watch()] {
        if (!alive.ended()) {
            fading_ = false;
            windowShown_ = false;
        }
    });
}

void AddRecipeWindowController::activeChanged() {
    if (addRecipeWin_->is_active()) {
        if (windowShown_) beenActive_ = true;
        return;
    }
    // Losing focus closes the panel without confirming, so typed text isn't saved.
    if (beenActive_) hide();
}

bool AddRecipeWindowController::keyPressed(GdkEventKey* event) {
    const auto macKey = MacKeyCodes::macKeyCodeForXKeycode(event->hardware_keycode);
    // A key with no mac counterpart goes on to the fields as usual.
    if (!macKey) return false;
    const std::uint32_t flags =
        ModifierFlags::eventFlags(static_cast<GdkModifierType>(event->state), event->hardware_keycode);
    AddRecipeView& view = *addRecipeView_;
    // Taken before the switch, so the decision rests on the fields as they were when the key
    // arrived.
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
    // Reports the key as handled, so it doesn't reach the focused field as well.
    return true;
}

} // namespace tav
