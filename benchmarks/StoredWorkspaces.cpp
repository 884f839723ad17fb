/*
 * Prepares a program's stored state by writing the document files directly. One loop builds the
 * pad and workspace records in memory, then each collection is encoded and written to its own
 * file. The same generated id keys the preferences, links the pad and names the focused workspace,
 * so the three agree.
 */
#include "StoredWorkspaces.hpp"

#include "state/RecordJson.hpp"

#include <glib.h>

#include <fstream>

namespace tav::bench {

std::string workspaceID(int i) { return "WS_" + std::to_string(i); }

// The address function must be set when count is above zero, since calling an empty std::function
// throws.
void storeWorkspaces(const std::string& configHome, const StoredWorkspaces& stored) {
    const std::string folder = configHome + "/app.tavloren.Tavloren/defaults";
    // Must come before the writes, because an ofstream does not create missing folders.
    g_mkdir_with_parents(folder.c_str(), 0700);
    PadInfoMap pads;
    WorkspaceInfos infos;
    for (int i = 0; i < stored.count; ++i) {
        const std::string id = workspaceID(i);
        PadInfo pad;
        pad.padID = "PAD-" + std::to_string(i);
        pad.domainID = "127.0.0.1";
        pad.workspaceID = id;
        pad.isMainPad = true;
        pad.padURL = stored.address(i);
        pad.padOrigURL = pad.padURL;
        pad.padPosition = PadPosition(6);
        pad.zoom = 1.0;
        pads.insert_or_assign(pad.padID, pad);
        infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
        WorkspacePrefs prefs;
        prefs.id = id;
        prefs.privateMode = stored.privateMode;
        prefs.autoRefresh = false;
        infos.workspacePrefs.insert_or_assign(id, prefs);
    }
    auto write = [&](const std::string& key, const std::string& text) { std::ofstream(folder + "/" + key) << text; };
    write("padInfos", record_json::encodePadInfos(pads));
    write("workspaceInfos", record_json::encodeWorkspaceInfos(infos));
    if (!stored.focused) return;
    GlobalPrefs global;
    global.currFocusedWorkspace = workspaceID(*stored.focused);
    global.mainState = PadState::Normal;
    write("globalPrefs", record_json::encodeGlobalPrefs(global));
}

} // namespace tav::bench
