#pragma once
// The open panel for a local document: the desktop's own file chooser, one file, no folders, only the
// supported types, shown without blocking; its answer arrives later on the main loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Window;
}

namespace tav {

class LocalFileChooser {
  public:
    // Native choosers take only patterns, so each extension becomes a glob that ignores case: "jpg" gives
    // "*.[jJ][pP][gG]".
    static std::string caseInsensitiveGlob(const std::string& extension);
    // "__LOCAL__" and the last path component of the chosen file's address.
    static std::string domainIDForFile(const std::string& uri);

    // `chosen` gets the file's address, or nothing when the user cancelled. Each call opens its own chooser.
    static void open(Gtk::Window* parent, const std::vector<std::string>& extensions,
                     std::function<void(std::optional<std::string> uri)> chosen);
};

} // namespace tav
