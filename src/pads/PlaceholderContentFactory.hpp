#pragma once
// Builds placeholder content for every kind until web and document content are wired in.
#include "pads/PadPlaceholderContent.hpp"

namespace tav {

class PlaceholderContentFactory final : public PadContentFactory {
  public:
    std::unique_ptr<PadContent> makeContent(PadContentKind kind, const std::string& padID, const std::string&,
                                            bool) override {
        return std::make_unique<PadPlaceholderContent>(padID, kind == PadContentKind::offloaded);
    }
};

} // namespace tav
