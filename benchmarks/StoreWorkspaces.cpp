// Writes the stored documents of N workspaces, each with one main pad on a site of its own
// (http://127.0.0.I:PORT/), the first one focused and the pads slid in, as a user who set them up would
// leave them. Writes under $XDG_CONFIG_HOME, so run it in the environment the program will start in.
//   bench_store_workspaces COUNT PORT
#include "platform/Paths.hpp"
#include "platform/UserDefaults.hpp"
#include "state/RecordJson.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tav;

int main(int argc, char** argv) {
    const int count = argc == 3 ? std::atoi(argv[1]) : 0;
    const int port = argc == 3 ? std::atoi(argv[2]) : 0;
    if (count < 1 || count > 250 || port < 1 || port > 65535) {
        std::fprintf(stderr, "usage: bench_store_workspaces COUNT(1-250) PORT\n");
        return 2;
    }
    PadInfoMap pads;
    WorkspaceInfos infos;
    for (int i = 1; i <= count; ++i) {
        const std::string host = "127.0.0." + std::to_string(i);
        const std::string workspace = "BENCH_" + std::to_string(i);
        PadInfo pad;
        pad.padID = "PAD-" + std::to_string(i);
        pad.domainID = host;
        pad.workspaceID = workspace;
        pad.isMainPad = true;
        pad.padURL = "http://" + host + ":" + std::to_string(port) + "/";
        pad.padOrigURL = pad.padURL;
        pads.insert_or_assign(pad.padID, pad);
        infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = workspace});
        WorkspacePrefs prefs;
        prefs.id = workspace;
        infos.workspacePrefs.insert_or_assign(workspace, prefs);
    }
    GlobalPrefs global;
    global.currFocusedWorkspace = "BENCH_1";
    global.mainState = PadState::Normal;
    FileUserDefaults defaults(paths::defaultsDir());
    const bool written = defaults.setData("padInfos", record_json::encodePadInfos(pads)) &&
                         defaults.setData("workspaceInfos", record_json::encodeWorkspaceInfos(infos)) &&
                         defaults.setData("globalPrefs", record_json::encodeGlobalPrefs(global));
    return written ? 0 : 1;
}
