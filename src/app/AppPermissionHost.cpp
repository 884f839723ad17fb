/*
 * Both answers are read from the global preferences at each call, so a change counts for the next
 * request.
 */
#include "app/AppPermissionHost.hpp"

#include "state/GlobalPrefsStore.hpp"

namespace tav {

bool AppPermissionHost::isFocusedWorkspace(const std::string& workspaceID) const {
    return prefs_.globalPrefs().currFocusedWorkspace == workspaceID;
}

bool AppPermissionHost::padsSlidOut() const { return prefs_.globalPrefs().mainState == PadState::Minimized; }

} // namespace tav
