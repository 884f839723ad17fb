#pragma once
// Workspaces written as the program stores them, before it is launched, and what the running program has
// stored since: the focused workspace, whether the pads are in, and where the main pad sits on the screen.
#include "state/WorkspacePrefs.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav::test {

struct StoredWorkspace {
    std::string workspaceID;
    std::string padID;
    std::string url;
    std::string domainID = "127.0.0.1";
};

// One main pad per workspace (domain 127.0.0.1 unless given), the groups in this order, and the focused one (none: no
// globalPrefs, as on a first launch). Each workspace is public and not refreshed on slide-in unless `adjust`
// says otherwise.
void writeWorkspaces(const std::vector<StoredWorkspace>& workspaces, const std::optional<std::string>& focused,
                     const std::function<void(WorkspacePrefs&)>& adjust = nullptr);

// 0 slid in, 1 slid out, -1 not stored yet.
int storedMainState();
std::string storedFocusedWorkspace();

// The main pad's whole frame in root coordinates (y down) from the stored `mainFrame`.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<ScreenRect> storedMainPadOnScreen(int screenHeight = 800);
// Waits until the stored main frame lies wholly on the 1280 x 800 test screen (it is first stored where the
// pad waits out of sight) and answers it.
std::optional<ScreenRect> waitForMainPadOnScreen(double seconds = 30);
// Waits until the main pad is stored as slid in and its frame lies on the screen, and answers the frame.
std::optional<ScreenRect> waitForMainPadSlidIn(double seconds = 30);

} // namespace tav::test
