#pragma once
// The program's icon in the tray: made and dropped after the "Hide Status Bar Icon" preference, and its clicks
// read as the slide toggle or the application menu. A press held half a second, a right click or a click with
// Alt alone opens the menu; any other click slides the current workspace in or out.
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"
#include "platform/StatusItem.hpp"

#include <functional>
#include <memory>

namespace tav {

class ClickOutsideMonitor;
class GlobalPrefsStore;
class WorkspaceSlides;

class StatusItemHelper {
  public:
    static constexpr double pressSeconds = 0.5;
    // A tray host's icon is another program's window, so one click there is also an outside click: a slide-out
    // by the click-outside watch this recent came from the same click.
    static constexpr double outsideSlideOutSeconds = 0.3;

    using ItemFactory = std::function<std::unique_ptr<StatusItem>()>;

    // Pops the application menu with the slide toggle; `closed` runs once it is gone. False when nothing
    // showed (`closed` has then run).
    using MenuPopUp = std::function<bool(std::function<void()> closed)>;

    // `monitor`: the click-outside watch, which the tray host's clicks reach too; used from the first click.
    StatusItemHelper(Scheduler& scheduler, GlobalPrefsStore& prefs, ClickOutsideMonitor& monitor,
                     WorkspaceSlides& slides, MenuPopUp popUpMenu, ItemFactory makeItem);
    ~StatusItemHelper();
    StatusItemHelper(const StatusItemHelper&) = delete;
    StatusItemHelper& operator=(const StatusItemHelper&) = delete;

    // The live item, none while the icon is hidden. Whoever changes what it shows sets its image.
    StatusItem* statusItem() const { return statusItem_.get(); }
    bool pressPending() const { return pressTimer_.isPending(); }
    bool menuAttached() const { return menuAttached_; }

    // Makes the item match the preference. A hidden icon goes on the next main-loop turn, never inside the
    // caller (the menu's own item hides it); a new item shows nothing until the next image refresh.
    void updateStatusItem();
    void removeStatusItem();

    void doSomeAction(const StatusItemEvent& event);
    void pressTimerFired();
    void showMenu();

  private:
    void toggle(bool outsideClick);

    Scheduler& scheduler_;
    GlobalPrefsStore& prefs_;
    ClickOutsideMonitor& monitor_;
    WorkspaceSlides& slides_;
    MenuPopUp popUpMenu_;
    ItemFactory makeItem_;
    std::unique_ptr<StatusItem> statusItem_;
    TimerHandle pressTimer_;
    TimerHandle removal_;
    bool menuAttached_ = false;
    // Timers and callbacks watch it.
    LifeToken alive_;
};

} // namespace tav
