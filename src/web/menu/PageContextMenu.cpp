/*
 * Decides the menu's layout and texts without touching a menu widget. extend() starts with one
 * slot for each engine item, turns the link item into the pad variant, then inserts the page
 * commands before the last separator. The remaining functions supply titles and the clipboard
 * text.
 */
#include "web/menu/PageContextMenu.hpp"

#include "platform/GOwned.hpp"

#include "platform/Localization.hpp"

#include <glib.h>

namespace tav {

PageMenuLayout PageContextMenu::extend(const std::vector<PageMenuItem>& engineItems) {
    using Kind = PageMenuSlot::Kind;
    PageMenuLayout layout;
    auto& slots = layout.slots;
    for (std::size_t i = 0; i < engineItems.size(); ++i)
        slots.push_back({Kind::engineItem, i});

    // Only the first link item is changed. Until the insertion slot k still matches engine item k;
    // the break matters because that no longer holds afterwards.
    for (std::size_t k = 0; k < engineItems.size(); ++k) {
        if (!engineItems[k].opensLinkInNewWindow) continue;
        slots[k].kind = Kind::linkInNewPad;
        slots.insert(slots.begin() + std::ptrdiff_t(k + 1),
                     {Kind::command, 0, PageMenuCommand::openLinkInExternalBrowser});
        layout.showsLinkItems = true;
        break;
    }

    // Found after the link item went in; each insertion at the same place pushes the earlier ones down.
    std::size_t s = 0;
    // Searches from the end. Slot positions may have shifted by one, so the separator flag is
    // looked up through engineIndex: a link item followed by a separator gives s = 2, not 1.
    // Without a separator s stays 0.
    for (std::size_t i = slots.size(); i-- > 0;)
        if (slots[i].kind == Kind::engineItem && engineItems[slots[i].engineIndex].isSeparator) {
            s = i;
            break;
        }
    const auto at = [&slots, s](PageMenuSlot slot) { slots.insert(slots.begin() + std::ptrdiff_t(s), slot); };
    // Inserted in reverse; from the top the block reads copy, open page, separator, zoom in, zoom
    // out, reset, separator.
    at({Kind::separator});
    at({Kind::command, 0, PageMenuCommand::resetZoom});
    at({Kind::command, 0, PageMenuCommand::zoomOut});
    at({Kind::command, 0, PageMenuCommand::zoomIn});
    at({Kind::separator});
    at({Kind::command, 0, PageMenuCommand::openPageInExternalBrowser});
    at({Kind::command, 0, PageMenuCommand::copyURL});
    return layout;
}

std::string PageContextMenu::linkItemTitle(std::string title) {
    static const std::string from = "Window", to = "Pad";
    // The search resumes after the replaced text. "Open Link in New Window" becomes "Open Link in
    // New Pad"; a title without the word stays unchanged.
    for (std::size_t at = title.find(from); at != std::string::npos; at = title.find(from, at + to.size()))
        title.replace(at, from.size(), to);
    return title;
}

std::string PageContextMenu::title(PageMenuCommand command) {
    switch (command) {
    case PageMenuCommand::openLinkInExternalBrowser:
        return localized("Open Link in External Browser");
    case PageMenuCommand::zoomIn:
        return "+ " + localized("Zoom In");
    case PageMenuCommand::zoomOut:
        // U+2212 MINUS SIGN: the hyphen reads as a dash beside the plus sign.
        return "\u2212 " + localized("Zoom Out");
    case PageMenuCommand::resetZoom:
        return localized("Reset Zoom");
    case PageMenuCommand::openPageInExternalBrowser:
        return localized("Open Page in External Browser");
    case PageMenuCommand::copyURL:
        return localized("Copy URL");
    }
    return {};
}

std::string PageContextMenu::copiedText(const std::string& address) {
    // Null for anything but a valid local file URI. The path comes out unescaped, so %20 becomes a
    // space.
    const GChars path(g_filename_from_uri(address.c_str(), nullptr, nullptr));
    if (!path) return address;
    return path.get();
}

} // namespace tav
