#pragma once
// Files dragged onto the index page, decided without the engine: which first file the page may open, and
// whether a drop point lies on the page rather than over the pad's side strip or edge.
#include <string>
#include <vector>

namespace tav {

struct DroppedFile {
    bool supported = false;
    // The first file's path, when the first dragged item is a local file.
    std::string path;
};

class IndexPageDrop {
  public:
    // The first dragged address only; its extension is compared exactly, so "PNG" is not "png".
    static DroppedFile droppedFileName(const std::vector<std::string>& uris);
    // `x`, `y` in the pad window, the page's view flush with the window's right edge; strictly inside the
    // view by more than one point on every side.
    static bool isOnPage(double x, double y, double windowWidth, double viewWidth, double viewHeight);
    // The domain id of the pad that shows the file.
    static std::string domainIDFor(const std::string& path);
};

} // namespace tav
