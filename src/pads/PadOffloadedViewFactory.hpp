#pragma once
// Makes the offloaded pads' placeholder; the other content kinds live in other subsystems.
#include "pads/PadContent.hpp"

namespace tav {

class PadHost;
class PadStore;

class PadOffloadedViewFactory final : public PadContentFactory {
  public:
    PadOffloadedViewFactory(PadStore& store, PadHost& host) : store_(store), host_(host) {}
    // Null for every kind but the offloaded one.
    std::unique_ptr<PadContent> makeContent(PadContentKind kind, const std::string& padID, const std::string& domainID,
                                            bool hasConfiguration) override;

  private:
    PadStore& store_;
    PadHost& host_;
};

} // namespace tav
