#pragma once
#include "ui/PopupWindowController.hpp"

#include <memory>

namespace tav {

// Holds the controller of a popup while it is shown; empty until one is made.
struct Popup {
    std::unique_ptr<PopupWindowController> popupController;
};

} // namespace tav
