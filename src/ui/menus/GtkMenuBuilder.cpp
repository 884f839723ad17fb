#include "ui/menus/GtkMenuBuilder.hpp"

#include "controls/ViewMenuItem.hpp"
#include "platform/ModifierFlags.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/accellabel.h>
#include <gtkmm/checkmenuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <glib.h>

namespace tav {

unsigned GtkMenuBuilder::keyvalForKeyEquivalent(const std::string& text) {
    if (text.empty() || !g_utf8_validate(text.c_str(), -1, nullptr)) return 0;
    gunichar c = g_utf8_get_char(text.c_str());
    // GDK's own mapping labels these wrongly (control characters, private-use function keys).
    if (c >= 0xF704 && c <= 0xF717) return GDK_KEY_F1 + (c - 0xF704);
    switch (c) {
    case 0xF700:
        return GDK_KEY_Up;
    case 0xF701:
        return GDK_KEY_Down;
    case 0xF702:
        return GDK_KEY_Left;
    case 0xF703:
        return GDK_KEY_Right;
    case 0xF729:
        return GDK_KEY_Home;
    case 0xF72B:
        return GDK_KEY_End;
    case 0xF72C:
        return GDK_KEY_Page_Up;
    case 0xF72D:
        return GDK_KEY_Page_Down;
    case 0xF739:
        return GDK_KEY_Clear;
    case 0xF746:
        return GDK_KEY_Help;
    case 0x0020:
        return GDK_KEY_space;
    case 0x0008:
        return GDK_KEY_BackSpace;
    case 0x007F:
        return GDK_KEY_Delete;
    case 0x001B:
        return GDK_KEY_Escape;
    case 0x000D:
        return GDK_KEY_Return;
    case 0x0003:
        return GDK_KEY_KP_Enter;
    case 0x0009:
        return GDK_KEY_Tab;
    default:
        break;
    }
    return gdk_unicode_to_keyval(g_unichar_tolower(c));
}

void GtkMenuBuilder::fill(Gtk::Menu& menu, const std::vector<MenuEntry>& rows, const ViewFactory& views,
                          const SubmenuFactory& submenus) {
    for (const MenuEntry& row : rows) {
        Gtk::MenuItem* item = nullptr;
        switch (row.kind) {
        case MenuEntry::Kind::separator:
            item = Gtk::manage(new Gtk::SeparatorMenuItem());
            break;
        case MenuEntry::Kind::view: {
            Gtk::Widget* view = views ? views(row.view) : nullptr;
            if (!view) continue;
            auto* holder = Gtk::manage(new ViewMenuItem());
            holder->add(*view);
            item = holder;
            break;
        }
        case MenuEntry::Kind::check: {
            auto* checkItem = Gtk::manage(new Gtk::CheckMenuItem(row.title, false));
            checkItem->set_active(row.checked);
            item = checkItem;
            break;
        }
        case MenuEntry::Kind::submenu:
            item = Gtk::manage(new Gtk::MenuItem(row.title, false));
            if (Gtk::Menu* sub = submenus ? submenus(row) : nullptr) item->set_submenu(*sub);
            break;
        case MenuEntry::Kind::action:
            item = Gtk::manage(new Gtk::MenuItem(row.title, false));
            break;
        }
        if (!row.tooltip.empty()) item->set_tooltip_text(row.tooltip);
        if (!row.keyEquivalent.empty()) {
            if (auto* label = dynamic_cast<Gtk::AccelLabel*>(item->get_child())) {
                unsigned keyval = keyvalForKeyEquivalent(row.keyEquivalent);
                GdkModifierType mods =
                    ModifierFlags::gdkModifiers(ModifierFlags::carbonMaskFromMacFlags(row.keyEquivalentFlags));
                // Labels the item only; the shortcut itself is a global hotkey.
                if (keyval) label->set_accel(keyval, static_cast<Gdk::ModifierType>(mods));
            }
        }
        item->set_sensitive(row.enabled);
        if (row.action && row.enabled) {
            auto action = row.action;
            item->signal_activate().connect([action] { action(); });
        }
        item->show();
        menu.append(*item);
    }
}

} // namespace tav
