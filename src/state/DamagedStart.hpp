#pragma once
// What a start makes of stored pads and workspaces that are damaged, missing or out of step with each other: the
// workspaces whose pads are gone keep their settings, and with them their website data, without any pad; the
// workspaces are left as they are while the pads cannot be read; the clean-up of website data deletes nothing
// unless both documents read whole. Plain decisions over what the load read.
#include "platform/UserDefaults.hpp"

#include <string>
#include <vector>

namespace tav {

class DamagedStart {
  public:
    struct Document {
        StoredData::Status status = StoredData::Status::absent;
        // Present and read with no fault.
        bool whole = false;
    };
    struct Read {
        Document pads;
        Document workspaces;
        // The workspaces of the pads that read; those the stored workspaces list in the sidebar, and those they
        // hold settings of, as far as they read.
        std::vector<std::string> padWorkspaces;
        std::vector<std::string> listed;
        std::vector<std::string> withSettings;
    };
    explicit DamagedStart(const Read& read);

    // Every stored workspace no pad that read belongs to: its settings are kept, out of the sidebar, until its pads
    // come back or the user resets; its website data stays with them. Listed ones first, each in stored order.
    const std::vector<std::string>& keptWithoutPads() const { return keptWithoutPads_; }
    // Of those, the ones the sidebar still listed: this start lost their pads, and says so. None while the pads
    // cannot be read at all, as nothing of theirs is rewritten then.
    const std::vector<std::string>& lostNow() const { return lostNow_; }
    // The pads cannot be read: the stored workspaces belong to them and are left as they are for the run.
    bool leaveWorkspacesAsTheyAre() const { return leaveWorkspaces_; }
    // The pads are missing, cannot be read or did not read whole and lost workspaces: the run may start on the
    // index page, and the stored focus stays until the user shows a workspace that is saved.
    bool padsLost() const { return padsLost_; }
    // Both documents were there and read whole, so a website data folder that neither names belongs to nothing
    // stored.
    bool websiteDataMayBePruned() const { return mayPrune_; }

  private:
    std::vector<std::string> keptWithoutPads_;
    std::vector<std::string> lostNow_;
    bool leaveWorkspaces_ = false;
    bool padsLost_ = false;
    bool mayPrune_ = false;
};

} // namespace tav
