#pragma once
// Where a download is written while it runs: a file of its own beside the chosen one, in the same folder,
// moved over the chosen name only once the whole content is there. A download that fails or is cancelled
// leaves the chosen file as it was.
#include <optional>
#include <string>

namespace tav {

class DownloadLanding {
  public:
    // Makes the empty file the content goes into, beside `target`; nothing, and why, when the folder refuses.
    static std::optional<DownloadLanding> reserve(const std::string& target, std::string& failure);
    // The name of that file for a target's name: hidden, made unique in place of the six X's, and short
    // enough that the engine's own file beside it still fits a folder.
    static std::string temporaryTemplate(const std::string& targetName);

    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }
    // Puts the complete content under the target's name in one step; on failure the reason, and the
    // content is discarded.
    std::optional<std::string> land() const;
    // Removes what was written; the target is not touched.
    void discard() const;

  private:
    DownloadLanding(std::string target, std::string temporary)
        : target_(std::move(target)),
          temporary_(std::move(temporary)) {}

    std::string target_;
    std::string temporary_;
};

} // namespace tav
