#pragma once
// The one list of the pad controllers the program holds, in the order they were made. The workspaces
// coordinator adds and drops them; the hosts look a pad, its real controller or its window up here; the
// menu reaches every pad at once here.
#include "app/AppPad.hpp"
#include "pads/PadWindows.hpp"
#include "ui/menus/AllPads.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tav {

class DataStore;
class Pad;
class PadController;

class LivePads final : public AllPads, public PadWindows {
  public:
    const std::vector<std::shared_ptr<AppPad>>& all() const { return pads_; }
    bool empty() const { return pads_.empty(); }
    // The first listed with that id, closed or not; null when none.
    std::shared_ptr<AppPad> pad(const std::string& padID) const;
    // The live, unclosed controller with that id, newest first: one taking over a pad's page answers for the
    // pad also while the one it replaces is still open. Null when none.
    std::shared_ptr<PadController> find(const std::string& padID) const;
    Pad* window(const std::string& padID) const override;
    bool anyInFullscreen() const;
    // The unclosed pads whose record belongs to the workspace, in list order.
    std::vector<std::shared_ptr<AppPad>> ofWorkspace(const DataStore& store, const std::string& workspaceID) const;
    // The shown main pad, when one is.
    std::shared_ptr<AppPad> shownMainPad() const;

    void add(std::shared_ptr<AppPad> pad) { pads_.push_back(std::move(pad)); }
    // `fresh`, listed last by its making, takes the place of `old`, which leaves the list.
    void replace(const std::shared_ptr<AppPad>& old, const std::shared_ptr<AppPad>& fresh);
    // Out of the list, in list order; the caller closes them.
    std::vector<std::shared_ptr<AppPad>> take(const std::vector<std::string>& padIDs);
    template <class Pred> std::vector<std::shared_ptr<AppPad>> takeIf(Pred pred) {
        std::vector<std::shared_ptr<AppPad>> taken;
        for (auto it = pads_.begin(); it != pads_.end();) {
            if (pred(**it)) {
                taken.push_back(*it);
                it = pads_.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }
    // Each pad in list order.
    void updateMuteOfAllPads() override;
    void reloadAllPads() override;
    // Drops every pad, newest first; each is out of the list before it goes, as its teardown may still look.
    void releaseAll();

  private:
    std::vector<std::shared_ptr<AppPad>> pads_;
};

} // namespace tav
