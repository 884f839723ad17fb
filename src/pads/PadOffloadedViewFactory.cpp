/*
 * Builds the offloaded view from a borrowed store and workspaces, which must outlive the factory;
 * the two unnamed arguments have no effect.
 */
#include "pads/PadOffloadedViewFactory.hpp"

#include "pads/PadOffloadedView.hpp"

namespace tav {

std::unique_ptr<PadContent> PadOffloadedViewFactory::makeContent(PadContentKind kind, const std::string& padID,
                                                                 const std::string&, bool) {
    if (kind != PadContentKind::offloaded) return nullptr;
    return std::make_unique<PadOffloadedView>(padID, store_, workspaces_);
}

} // namespace tav
