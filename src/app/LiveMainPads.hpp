#pragma once
// The live controller of each workspace's main pad, as the sidebar and the settings panel reach it: whether
// it is shown, its page's moves and its refresh, which wakes an offloaded pad.
#include "pads/MainPadActions.hpp"

namespace tav {

class DataStore;
class LivePads;

class LiveMainPads final : public MainPadActions {
  public:
    LiveMainPads(DataStore& store, const LivePads& pads) : store_(store), pads_(pads) {}

    bool isMainPadShown(const std::string& workspaceID) override;
    void runMainPadAction(const std::string& workspaceID, PadAction action) override;
    void refreshMainPad(const std::string& workspaceID) override;

  private:
    DataStore& store_;
    const LivePads& pads_;
};

} // namespace tav
