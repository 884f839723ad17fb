#pragma once
// Lays the engine's context menu out again with the program's items, as PageContextMenu decides. Each item
// runs its command through a fresh action that lives as long as the menu holds it.
#include "web/menu/PageContextMenu.hpp"

#include <functional>

typedef struct _WebKitContextMenu WebKitContextMenu;

namespace tav {

class EngineContextMenu {
  public:
    using Run = std::function<void(PageMenuCommand)>;
    // True when the menu shows the link items.
    static bool extend(WebKitContextMenu* menu, const Run& run);
};

} // namespace tav
