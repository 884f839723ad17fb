/*
 * Computes a clamped next zoom and passes it to the host only when it differs from the pad's
 * current one.
 */
#include "web/zoom/PageZoom.hpp"

#include "web/engine/WebPadServices.hpp"

#include <algorithm>

namespace tav {

std::optional<double> PageZoom::stepped(double zoom, ZoomStep how) {
    double next = resetValue;
    if (how == ZoomStep::in) next = std::min(highest, std::max(lowest, zoom + step));
    if (how == ZoomStep::out) next = std::min(highest, std::max(lowest, zoom - step));
    // At 2.0, stepping in gives 2.1, clamped back to 2.0, so nothing is returned.
    if (next == zoom) return std::nullopt;
    return next;
}

void stepPadZoom(const WebRecords& records, WebPadHost& host, const std::string& padID, ZoomStep how) {
    const auto info = records.padInfo(padID);
    if (!info) return;
    if (const auto next = PageZoom::stepped(info->zoom, how)) host.setPadZoom(padID, *next);
}

} // namespace tav
