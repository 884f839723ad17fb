#include "app/AppPermissionHost.hpp"

#include "app/Slides.hpp"
#include "state/DataStore.hpp"
#include "ui/panels/PopupConfirmWindowController.hpp"

namespace tav {

bool AppPermissionHost::isFocusedWorkspace(const std::string& workspaceID) const {
    return store_.globalPrefs().currFocusedWorkspace == workspaceID;
}

bool AppPermissionHost::padsSlidOut() const { return store_.globalPrefs().mainState == PadState::Minimized; }

void AppPermissionHost::slideInCurrentWorkspace() { slides_.slideInCurrentWorkspace(); }

void AppPermissionHost::askLocationPermission(const std::string& padID, const std::string& origin,
                                              const std::string& message, Reply reply) {
    prompt_.askLocationPermission(padID, origin, message, std::move(reply));
}

void AppPermissionHost::askMediaPermission(const std::string& padID, const std::string& origin,
                                           const std::string& message, Reply reply) {
    prompt_.askMediaPermission(padID, origin, message, std::move(reply));
}

} // namespace tav
