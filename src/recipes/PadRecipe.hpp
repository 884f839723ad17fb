#pragma once
// How the program adapts one web service: names, start address, window limits, web-data handling, page
// script, navigation rules and the functions that make a workspace's id, tooltip and start address.
// One object per domain id lives for the whole run and is shared by every reader, so changes made by a later
// recipe-list merge are seen everywhere.
#include "controls/Rgba.hpp"
#include "platform/Geometry.hpp"
#include "recipes/RandomSource.hpp"
#include "recipes/RecipeEnums.hpp"
#include "recipes/UrlRule.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class PadRecipe {
  public:
    using CheckDomainID = std::function<bool(const std::string& domainID)>;
    // mainPadTitle is absent when the workspace has no main pad.
    using GenTooltip =
        std::function<std::string(const std::string& workspaceID, const std::optional<std::string>& mainPadTitle)>;
    using WorkspaceIDFromURL = std::function<std::string(const std::string& workspaceID, const std::string& url)>;
    // Draws its number from the source the caller owns.
    using NewWorkspaceID = std::function<std::string(RandomSource& random)>;
    using InitialURL = std::function<std::string(const std::string& workspaceID)>;

    PadRecipe();
    PadRecipe(const PadRecipe&) = delete;
    PadRecipe& operator=(const PadRecipe&) = delete;

    std::optional<std::string> id;
    std::optional<std::int64_t> version;
    bool isGeneric = false;
    std::string title;
    // "favicon" stands for /favicon.ico on the host of the start address.
    std::string icon;
    std::int64_t iconWeight = 0;
    PadInitialPageType initialPageType = PadInitialPageType::Web;
    std::string rURL;
    std::vector<std::string> categories;
    std::int64_t maxPadsCount = 0;
    std::int64_t minPadsCount = 0;
    Size minimumMainPadSize{400, 300};
    Size maximumMainPadSize{0, 0}; // 0 x 0: no limit
    Size minimumSubPadSize{548, 400};
    Size maximumSubPadSize{0, 0};
    double defaultMinWidth = 0;
    bool allowZoom = false;
    double defaultZoomValue = 1.0;
    bool allowTransparency = false;
    double defaultAlphaValue = 0;
    Rgba themeBkgColor = Rgba::white();
    Rgba themeElemColor = Rgba::black();
    bool syncZoomValue = false;
    bool webviewMutable = true;
    bool privateCookie = false;
    // Two uses: a new workspace starts in private mode, and the legacy cookie keeper of a workspace is
    // dropped when its last web view closes.
    bool workspaceCookie = false;
    bool reloadOnAwake = false;
    // A user-agent name ("Safari", "Chrome", "Mobile", "Edge") or a literal user-agent text.
    std::string prefUserAgent = "Safari";
    std::string recipeScript;
    std::vector<UrlMod> urlMods;
    std::vector<JSMod> jsMods;
    std::vector<CSSMod> cssMods;
    std::vector<UrlRule> urlRules;

    // Created on first read, bound to this recipe, so they see title and id as they are when called.
    CheckDomainID& funCheckDomainIDSupported();
    GenTooltip& funcGenTooltip();
    NewWorkspaceID& funcGetNewWorkspaceID();
    WorkspaceIDFromURL funcGetWorkspaceIDFromURL = defaultGetWorkspaceIDFromURL;
    InitialURL funcGetInitialURL = defaultGetInitialURL;

    std::string defaultGenTooltip(const std::optional<std::string>& mainPadTitle) const;
    std::string defaultGetNewWorkspaceID(RandomSource& random) const;
    static std::string defaultGetWorkspaceIDFromURL(const std::string& workspaceID, const std::string& url);
    static std::string defaultGetInitialURL(const std::string& workspaceID);

  private:
    CheckDomainID funCheckDomainIDSupported_;
    GenTooltip funcGenTooltip_;
    NewWorkspaceID funcGetNewWorkspaceID_;
};

using PadRecipePtr = std::shared_ptr<PadRecipe>;

// A new workspace id of the recipe that inUse does not report, drawn again up to maxDraws times (the last draw
// is returned when all were taken). The index page's fixed id is returned as it is.
std::string drawNewWorkspaceID(PadRecipe& recipe, RandomSource& random,
                               const std::function<bool(const std::string&)>& inUse, int maxDraws = 64);

} // namespace tav
