/*
 * Judges a dragged file by its address alone, checks the drop point against the view's bounds and
 * forms the domain id for the file's pad.
 */
#include "web/index/IndexPageDrop.hpp"

#include "platform/GOwned.hpp"

#include "state/Consts.hpp"
#include "state/PadInfo.hpp"

#include <glib.h>

#include <algorithm>

namespace tav {

DroppedFile IndexPageDrop::droppedFileName(const std::vector<std::string>& uris) {
    DroppedFile file;
    if (uris.empty()) return file;
    const GChars path(g_filename_from_uri(uris.front().c_str(), nullptr, nullptr));
    if (!path) return file;
    file.path = path.get();
    const std::string name = file.path.substr(file.path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    // No extension: "notes" has no dot and ".png" starts with one. The path stays set, so a caller
    // can tell an unsupported file from no file.
    if (dot == std::string::npos || dot == 0) return file;
    const std::string extension = name.substr(dot + 1);
    const auto& supported = Consts::supportedFileExtensions();
    file.supported = std::find(supported.begin(), supported.end(), extension) != supported.end();
    return file;
}

// With a window 400 wide and a view 360 wide, x must lie between 41 and 399, both excluded.
bool IndexPageDrop::isOnPage(double x, double y, double windowWidth, double viewWidth, double viewHeight) {
    // The right bound is the window's: the view ends there, not at its own width counted from the window's left.
    return x > windowWidth - viewWidth + 1 && x < windowWidth - 1 && y > 1 && y < viewHeight - 1;
}

std::string IndexPageDrop::domainIDFor(const std::string& path) {
    return std::string(kLocalFilePrefix) + path.substr(path.rfind('/') + 1);
}

} // namespace tav
