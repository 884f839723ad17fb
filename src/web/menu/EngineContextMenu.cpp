/*
 * Rebuilds the engine's context menu in place. extend() first copies the engine's items into a
 * plain model, lets PageContextMenu decide the layout from it, then empties the menu and fills it
 * again slot by slot. Slots refer to engine items by index, so the item list and the model must
 * stay in step. The program's own items come from commandItem(), which ties each to a copy of the
 * caller's callback.
 */
#include "web/menu/EngineContextMenu.hpp"

#include "platform/GOwned.hpp"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace tav {

namespace {

const char* actionName(PageMenuCommand command) {
    switch (command) {
    case PageMenuCommand::openLinkInExternalBrowser:
        return "tav-open-link-in-external-browser";
    case PageMenuCommand::zoomIn:
        return "tav-zoom-in";
    case PageMenuCommand::zoomOut:
        return "tav-zoom-out";
    case PageMenuCommand::resetZoom:
        return "tav-reset-zoom";
    case PageMenuCommand::openPageInExternalBrowser:
        return "tav-open-page-in-external-browser";
    case PageMenuCommand::copyURL:
        return "tav-copy-url";
    }
    return "tav-command";
}

// What one menu item needs when it is chosen. It holds a copy of the callback, because the item
// can be activated long after extend() has returned and its reference argument is gone.
struct Binding {
    EngineContextMenu::Run run;
    PageMenuCommand command;
};

WebKitContextMenuItem* commandItem(PageMenuCommand command, const EngineContextMenu::Run& run) {
    const auto action = GRef<GSimpleAction>::adopt(g_simple_action_new(actionName(command), nullptr));
    // The binding belongs to the signal connection: the destroy notify deletes it when the closure
    // goes, so it lives as long as the action can fire.
    g_signal_connect_data(
        action.get(), "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
            auto* binding = static_cast<Binding*>(data);
            binding->run(binding->command);
        }),
        new Binding{run, command}, +[](gpointer data, GClosure*) { delete static_cast<Binding*>(data); },
        GConnectFlags(0));
    return webkit_context_menu_item_new_from_gaction(G_ACTION(action.get()), PageContextMenu::title(command).c_str(),
                                                     nullptr);
}

// Empty when the item has no action or the action no label.
std::string engineTitle(WebKitContextMenuItem* item) {
    // The engine gives its item's title only through the older action interface.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkAction* action = webkit_context_menu_item_get_action(item);
    const gchar* label = action ? gtk_action_get_label(action) : nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
    return label ? label : "";
}

} // namespace

bool EngineContextMenu::extend(WebKitContextMenu* menu, const Run& run) {
    std::vector<GRef<WebKitContextMenuItem>> engineItems;
    std::vector<PageMenuItem> model;
    for (GList* l = webkit_context_menu_get_items(menu); l; l = l->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
        // An own reference keeps the item alive through the remove_all below, which drops the
        // menu's references.
        engineItems.push_back(GRef<WebKitContextMenuItem>::retain(item));
        model.push_back(
            {bool(webkit_context_menu_item_is_separator(item)),
             webkit_context_menu_item_get_stock_action(item) == WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW});
    }
    const PageMenuLayout layout = PageContextMenu::extend(model);

    // Must come after the model is read and before anything is appended, or kept items would
    // appear twice.
    webkit_context_menu_remove_all(menu);
    for (const PageMenuSlot& slot : layout.slots) {
        switch (slot.kind) {
        case PageMenuSlot::Kind::engineItem:
            webkit_context_menu_append(menu, engineItems[slot.engineIndex].get());
            break;
        case PageMenuSlot::Kind::linkInNewPad:
            // The engine's own action under the new title, so the engine still asks for the new window.
            webkit_context_menu_append(
                menu, webkit_context_menu_item_new_from_stock_action_with_label(
                          WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
                          PageContextMenu::linkItemTitle(engineTitle(engineItems[slot.engineIndex].get())).c_str()));
            break;
        case PageMenuSlot::Kind::separator:
            webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
            break;
        case PageMenuSlot::Kind::command:
            webkit_context_menu_append(menu, commandItem(slot.command, run));
            break;
        }
    }
    // The caller learns from this whether the click was on a link, without looking at the items
    // itself.
    return layout.showsLinkItems;
}

} // namespace tav
