#pragma once
// The pad a page's commands act on. Both go to the workspace's main pad: Home only when asked from a main
// pad's own window outside the index page, the page for the browser from any pad of the workspace.
#include <optional>
#include <string>

namespace tav {

class DataStore;

class PageCommandTargets {
  public:
    static std::optional<std::string> home(const DataStore& store, const std::string& padID, bool fromMainPadWindow);
    static std::optional<std::string> pageForBrowser(const DataStore& store, const std::string& padID);
};

} // namespace tav
