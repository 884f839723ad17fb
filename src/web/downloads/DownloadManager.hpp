#pragma once
// Where a pad's download is saved: the pad's workspace comes to the front and one save panel at a time
// proposes the page's name, decoded, repaired and cut down to one safe file name. A download no pad
// started, or one that arrives while a panel is open, is cancelled. The folder holds the engine's side of
// downloads (EngineDownloads), the save panel, where the bytes land and how a failure is told.
#include "platform/OutsideClickPause.hpp"
#include "web/dialogs/WebPromptHost.hpp"
#include "web/downloads/SavePanel.hpp"

#include <map>
#include <optional>
#include <string>

namespace tav {

class DownloadManager {
  public:
    // The destination path, or nothing to cancel the download. A path may name an existing file: the
    // panel has asked about replacing it.
    using Decided = std::function<void(std::optional<std::string> path)>;

    static constexpr double resumeDelaySeconds = 0.5;

    // `pause` holds the click-outside watch while a panel is open.
    DownloadManager(WebPromptHost& host, OutsideClickPause& pause, SavePanel& panel)
        : host_(host),
          pause_(pause),
          panel_(panel) {}

    // padID: the pad whose view started the download, none when no pad did.
    void decideDestination(const std::optional<std::string>& padID, const std::string& suggestedName, GtkWindow* parent,
                           Decided decided);

    // A UTF-8 name whose bytes were read as Latin-1 on the way, put back; nothing when the name cannot be
    // such a name (a character above U+00FF, or bytes that are not UTF-8).
    static std::optional<std::string> repairFileName(const std::string& name);
    // The name put in the panel: percent-decoded, repaired, then only the last path component, without
    // leading dots, control characters as "_", cut to 255 bytes keeping a short extension; "download" when
    // nothing is left.
    static std::string proposedFileName(const std::string& name);

    // The name a page's link gave for the pad's current response; used by the next panel, once.
    std::map<std::string, std::string> downloadAttrMap;
    bool savePanelShown() const { return savePanelShown_; }

  private:
    WebPromptHost& host_;
    OutsideClickPause& pause_;
    SavePanel& panel_;
    bool savePanelShown_ = false;
};

} // namespace tav
