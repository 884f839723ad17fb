#pragma once
// The application menu as the sidebar pops it up from an icon or a button. The menus' owner implements it.
#include <functional>

namespace Gtk {
class Widget;
}

namespace tav {

class SidebarMainMenu {
  public:
    virtual ~SidebarMainMenu() = default;
    // Pops up the application menu without the slide toggle at the pointer over `anchor`. Returns false when
    // nothing was shown; otherwise `onClosed` runs once it closes.
    virtual bool showMainMenu(Gtk::Widget& anchor, std::function<void()> onClosed) = 0;
};

} // namespace tav
