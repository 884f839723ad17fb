#pragma once
// Makes the offloaded pads' placeholder; the other content kinds live in other subsystems.
#include "pads/PadContent.hpp"

namespace tav {

class PadWorkspaces;
class PadStore;

class PadOffloadedViewFactory final : public PadContentFactory {
  public:
    PadOffloadedViewFactory(PadStore& store, PadWorkspaces& workspaces) : store_(store), workspaces_(workspaces) {}
    // Null for every kind but the offloaded one.
    std::unique_ptr<PadContent> makeContent(PadContentKind kind, const std::string& padID, const std::string& domainID,
                                            bool hasConfiguration) override;

  private:
    PadStore& store_;
    PadWorkspaces& workspaces_;
};

} // namespace tav
