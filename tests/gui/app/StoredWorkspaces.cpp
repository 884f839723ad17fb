/*
 * Seeds the program's store with workspaces before a launch and reads back what the running
 * program has saved. The writer turns one list into pads and workspace records in memory, then
 * stores each collection as its own document. The readers fetch globalPrefs anew on each call and
 * answer -1, an empty string or nothing while a value is absent, so the waits can poll them
 * through runUntil.
 */
#include "gui/app/StoredWorkspaces.hpp"

#include "state/RecordJson.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"

namespace tav::test {

void writeWorkspaces(const std::vector<StoredWorkspace>& workspaces, const std::optional<std::string>& focused,
                     const std::function<void(WorkspacePrefs&)>& adjust) {
    PadInfoMap pads;
    WorkspaceInfos infos;
    for (const auto& w : workspaces) {
        PadInfo pad;
        pad.padID = w.padID;
        pad.domainID = w.domainID;
        pad.workspaceID = w.workspaceID;
        pad.isMainPad = true;
        pad.padURL = w.url;
        pad.padOrigURL = w.url;
        pad.padPosition = PadPosition(6);
        pad.zoom = 1.0;
        // Keyed by pad ID: a repeated ID keeps just the last pad, while the group list below still
        // gains an entry.
        pads.insert_or_assign(pad.padID, pad);

        infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = w.workspaceID});
        WorkspacePrefs prefs;
        prefs.id = w.workspaceID;
        prefs.privateMode = false;
        prefs.autoRefresh = false;
        // Runs after the defaults are set, so its changes win.
        if (adjust) adjust(prefs);
        infos.workspacePrefs.insert_or_assign(w.workspaceID, prefs);
    }
    writeStoredDocument("padInfos", record_json::encodePadInfos(pads));
    writeStoredDocument("workspaceInfos", record_json::encodeWorkspaceInfos(infos));
    if (!focused) return;
    GlobalPrefs global;
    global.currFocusedWorkspace = *focused;
    writeStoredDocument("globalPrefs", record_json::encodeGlobalPrefs(global));
}

int storedMainState() {
    auto prefs = storedDocument("globalPrefs");
    return prefs && prefs->contains("mainState") && (*prefs)["mainState"].is_number_integer()
               ? (*prefs)["mainState"].get<int>()
               : -1;
}

std::string storedFocusedWorkspace() {
    auto prefs = storedDocument("globalPrefs");
    return prefs && prefs->contains("currFocusedWorkspace") && (*prefs)["currFocusedWorkspace"].is_string()
               ? (*prefs)["currFocusedWorkspace"].get<std::string>()
               : "";
}

std::optional<ScreenRect> storedMainPadOnScreen(int screenHeight) {
    auto prefs = storedDocument("globalPrefs");
    if (!prefs || !prefs->contains("mainFrame")) return std::nullopt;
    const auto& f = (*prefs)["mainFrame"];
    if (!f.is_array() || f.size() != 2 || !f[0].is_array() || !f[1].is_array()) return std::nullopt;
    const double x = f[0][0].get<double>(), y = f[0][1].get<double>();
    const double w = f[1][0].get<double>(), h = f[1][1].get<double>();
    // A frame without area counts as not stored, so a wait keeps polling.
    if (w <= 0 || h <= 0) return std::nullopt;
    // The stored y counts up from the bottom: at height 800, [[100,250],[600,450]] gives y = 800 -
    // (250 + 450) = 100.
    return ScreenRect{int(x), int(screenHeight - (y + h)), int(w), int(h)};
}

std::optional<ScreenRect> waitForMainPadOnScreen(double seconds) {
    auto onScreen = [] {
        const auto pad = storedMainPadOnScreen();
        return pad && pad->x >= 0 && pad->x + pad->width <= 1280 && pad->y >= 0 && pad->y + pad->height <= 800;
    };
    if (!runUntil(onScreen, seconds)) return std::nullopt;
    return storedMainPadOnScreen();
}

std::optional<ScreenRect> waitForMainPadSlidIn(double seconds) {
    if (!runUntil([] { return storedMainState() == 0; }, seconds)) return std::nullopt;
    // The frame gets the full time again, so 30 seconds can become about 60 in all.
    return waitForMainPadOnScreen(seconds);
}

} // namespace tav::test
