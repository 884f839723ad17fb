#pragma once
// The answer to another program's question about the workspace in front: while the pads are in and a
// workspace other than the index page shows, its tooltip as two texts (the first line and the rest).
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tav {

class DataStore;
class GlobalPrefsStore;

class TimingSupport {
  public:
    // The two-line tooltip of a workspace, from its recipe.
    using Tooltip = std::function<std::string(const std::string& workspaceID)>;
    using Answer = std::pair<std::string, std::string>;

    TimingSupport(const DataStore& store, const GlobalPrefsStore& prefs, Tooltip tooltip);

    // None when there is nothing to tell (answered as an empty text).
    std::optional<Answer> answer() const;
    // At the first line feed, empty parts dropped; with no part left, the tooltip itself and "".
    static Answer splitTooltip(const std::string& tooltip);

  private:
    const DataStore& store_;
    const GlobalPrefsStore& prefs_;
    Tooltip tooltip_;
};

} // namespace tav
