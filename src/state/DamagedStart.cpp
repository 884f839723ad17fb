/*
 * Sorts the stored workspace ids into those a pad still backs and those to set aside, then derives
 * three yes-or-no answers from how well each document read.
 */
#include "state/DamagedStart.hpp"

#include "state/PadInfo.hpp"

#include <algorithm>

namespace tav {

namespace {

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

DamagedStart::DamagedStart(const Read& read) {
    using Status = StoredData::Status;
    const bool padsUnreadable = read.pads.status == Status::unreadable;
    // The index page's workspace lives in memory only: the start makes it again.
    const auto padless = [&](const std::string& id) {
        // Leaving out ids already kept means one that is both listed and has settings is taken
        // once, in the listed pass.
        return id != kIndexPageID && !contains(read.padWorkspaces, id) && !contains(keptWithoutPads_, id);
    };
    for (const auto& id : read.listed) {
        if (!padless(id)) continue;
        keptWithoutPads_.push_back(id);
        if (!padsUnreadable) lostNow_.push_back(id);
    }
    for (const auto& id : read.withSettings)
        if (padless(id)) keptWithoutPads_.push_back(id);
    const auto readWhole = [](const Document& d) { return d.status == Status::present && d.whole; };
    leaveWorkspaces_ = padsUnreadable && read.workspaces.status == Status::present;
    // With the pads absent this holds only if a listed workspace lost them, so an empty first
    // start is no loss.
    padsLost_ = padsUnreadable || (!readWhole(read.pads) && !lostNow_.empty());
    mayPrune_ = readWhole(read.pads) && readWhole(read.workspaces);
}

} // namespace tav
