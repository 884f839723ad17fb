/*
 * Finds the pad registered for an engine view, adding nothing on a miss.
 */
#include "web/engine/PadViewRegistry.hpp"

namespace tav {

const RegisteredPad* PadViewRegistry::padOf(WebKitWebView* view) const {
    const auto found = pads_.find(view);
    return found == pads_.end() ? nullptr : found->second;
}

} // namespace tav
