#include "app/AppPermissionHost.hpp"

#include "state/DataStore.hpp"

namespace tav {

bool AppPermissionHost::isFocusedWorkspace(const std::string& workspaceID) const {
    return store_.globalPrefs().currFocusedWorkspace == workspaceID;
}

bool AppPermissionHost::padsSlidOut() const { return store_.globalPrefs().mainState == PadState::Minimized; }

} // namespace tav
