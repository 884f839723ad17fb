#pragma once
// Every picture that stands for a workspace: primary and secondary workspace icons, the index page's add
// icon, the sidebar's hide arrow and the shipped status-bar images (the status item picks among them).
#include "platform/LifeToken.hpp"
#include "recipes/IconFetcher.hpp"
#include "recipes/WorkspaceIconImage.hpp"
#include "state/PadPosition.hpp"
#include "state/PadTriggerPlace.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tav {

enum class IconRole { Primary, Secondary };

// The hide arrow's turn in degrees for a corner trigger, from the right (2) and top (4) bits.
double hideArrowRotation(PadPosition mainPosition);

// The address with its path replaced by "/favicon.ico"; "" without a host.
std::string faviconURL(const std::string& address);

// A cached GIO thumbnail of the file, else its theme icon at 64 px (needs GTK); never runs a thumbnailer.
IconPicture fileIconImage(const std::string& fileAddress);

class DataStore;
class GlobalPrefsStore;
class RecipeStore;

class IconStore {
  public:
    // What the store reads from the rest of the program; each may be left empty (zero, none, light).
    struct Sources {
        std::function<PadPosition()> mainPosition;     // GlobalPrefs.mainPosition
        std::function<PadTriggerPlace()> triggerPlace; // GlobalPrefs.padTriggerPlace
        std::function<bool()> isDarkTheme;
        struct MainPad {
            std::string domainID;
            std::string padPrimaryIcon;
        };
        std::function<std::optional<MainPad>(const std::string& workspaceID)> mainPad;
        struct RecipeIcon {
            std::string icon;
            std::int64_t iconWeight = 0;
            std::string initialURL; // the start address for the empty workspace id
        };
        std::function<RecipeIcon(const std::string& domainID)> recipeIcon; // RecipeStore.recipeForDomain(id, "")
    };

    using Cache = std::map<std::string, std::shared_ptr<WorkspaceIconImage>>;

    // Sources read from the stored state, the recipe store and the theme.
    static Sources storeSources(const DataStore& store, const GlobalPrefsStore& prefs, RecipeStore& recipes);
    // Images come from imageDir; a missing one stops the program (they ship with it).
    IconStore(const std::string& imageDir, Sources sources, IconFetcher* fetcher);
    IconStore(const IconStore&) = delete;
    IconStore& operator=(const IconStore&) = delete;

    void setSources(Sources sources) { sources_ = std::move(sources); }

    const std::map<std::string, IconPicture>& statusBarIconsMap() const { return statusBarIconsMap_; }
    const IconPicture& genericIcon() const { return genericIcon_; }
    const IconPicture& appIcon() const { return appIcon_; }
    const std::shared_ptr<WorkspaceIconImage>& addIcon() const { return addIcon_; }
    // Entries under the workspace id (primary) or the id followed by "$" (secondary).
    Cache workspaceIconCache;

    void refreshAddIcon();
    std::shared_ptr<WorkspaceIconImage> workspaceIcon(const std::string& workspaceID, IconRole role);
    void loadIcon(const std::string& workspaceID, const std::string& address, IconRole role, std::int64_t weight);
    void renameWorkspaceIcons(const std::string& oldID, const std::string& newID);
    IconPicture hideArrowIcon() const;

  private:
    IconPicture loadNamed(const std::string& name) const;
    IconPicture addTemplate() const;

    std::string imageDir_;
    Sources sources_;
    IconFetcher* fetcher_;
    std::map<std::string, IconPicture> statusBarIconsMap_;
    IconPicture genericIcon_;
    IconPicture appIcon_;
    IconPicture addTemplate_;
    IconPicture goRightTemplate_;
    IconPicture goLeftTemplate_;
    std::shared_ptr<WorkspaceIconImage> addIcon_;
};

// What a sidebar icon view does to follow its workspace's pictures: for the primary and then the secondary
// entry, shows the current picture at once (when there is one) and appends a listener that shows each new
// one while the view still exists. The listener holds the view weakly, so a closed view is simply skipped.
void observeWorkspaceIcons(IconStore& store, const std::string& workspaceID, LifeToken::Watch view,
                           const std::function<void(IconRole, const IconPicture&)>& show);

} // namespace tav
