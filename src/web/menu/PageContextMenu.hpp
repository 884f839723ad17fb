#pragma once
// What the program adds to a page's context menu, decided over a plain list of the engine's items: the link
// item renamed for pads with "Open Link in External Browser" after it, and a block of page commands placed at
// the menu's last separator (at the top when there is none).
#include <cstddef>
#include <string>
#include <vector>

namespace tav {

enum class PageMenuCommand {
    openLinkInExternalBrowser,
    zoomIn,
    zoomOut,
    resetZoom,
    openPageInExternalBrowser,
    copyURL,
};

// One item of the engine's menu, as far as the layout cares.
struct PageMenuItem {
    bool isSeparator = false;
    bool opensLinkInNewWindow = false;
};

struct PageMenuSlot {
    // An engine item kept as it is (its separators too), the engine's link item renamed, or one of ours.
    enum class Kind { engineItem, linkInNewPad, separator, command };
    Kind kind = Kind::engineItem;
    // The engine item it keeps (engineItem, linkInNewPad).
    std::size_t engineIndex = 0;
    PageMenuCommand command = PageMenuCommand::copyURL;
    bool operator==(const PageMenuSlot&) const = default;
};

struct PageMenuLayout {
    std::vector<PageMenuSlot> slots;
    // The click was on a link, so the link items show.
    bool showsLinkItems = false;
};

class PageContextMenu {
  public:
    // The menu as it shows, every engine item kept once in its order.
    static PageMenuLayout extend(const std::vector<PageMenuItem>& engineItems);
    // The engine's title with every "Window" made "Pad".
    static std::string linkItemTitle(std::string engineTitle);
    // The shown title of one of our items.
    static std::string title(PageMenuCommand command);
    // What "Copy URL" puts on the clipboard: a local file's path, any other address as it is.
    static std::string copiedText(const std::string& address);
};

} // namespace tav
