#pragma once
// One row of a menu as the menus decide it, before any widget exists.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tav {

struct MenuEntry {
    enum class Kind { action, check, separator, submenu, view };

    Kind kind = Kind::action;
    std::string title;
    bool checked = false;
    bool enabled = true;
    std::string tooltip;
    // The shortcut label: the key's text and mac modifier flags; empty text means none.
    std::string keyEquivalent;
    std::uint32_t keyEquivalentFlags = 0;
    // Names the view of a view row.
    std::string view;
    std::function<void()> action;
    std::vector<MenuEntry> submenu;

    static MenuEntry separator() { return MenuEntry{.kind = Kind::separator}; }
};

} // namespace tav
