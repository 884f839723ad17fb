#pragma once
// The one catalogue of recipes for the run: the built-ins, the shipped recipe list, the list downloaded from
// the service, and plain recipes made on the spot for other sites. Recipes are added and changed in place,
// never removed. Main thread only; the download's worker merely fetches bytes.
#include "recipes/PadRecipe.hpp"
#include "recipes/RecipeListDownload.hpp"
#include "state/PadInfo.hpp"

#include <nlohmann/json.hpp>
#include <tsl/ordered_map.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tav {

class UserDefaults;

class RecipeStore {
  public:
    // Insertion order (built-ins, shipped list, downloads, lookups) makes "Most Used" deterministic.
    using Catalogue = tsl::ordered_map<std::string, PadRecipePtr>;

    struct Options {
        std::vector<PadRecipePtr> localRecipes;
        std::string assetPath;   // the shipped list, "recipes.json" among the resources
        std::string userDataDir; // folder that holds the application's own
        std::chrono::milliseconds startupWait{2000};
        RecipeListDownload::Limits limits;
    };

    RecipeStore(UserDefaults& defaults, Options options);
    ~RecipeStore();
    RecipeStore(const RecipeStore&) = delete;
    RecipeStore& operator=(const RecipeStore&) = delete;

    bool loaded = false;
    // The last downloaded list as text; empty when it was not UTF-8.
    std::string rawRecipeJSON = "{}";
    std::vector<PadRecipePtr> localRecipes;
    Catalogue recipeCache;

    void loadRecipes();
    // At start-up (asynchronous false) waits at most the start-up wait for the reply and merges it before
    // returning; a later reply is merged on the main loop. Does nothing when no service address is set.
    void downloadRecipes(bool asynchronous);
    void mergeRecipes(const nlohmann::json& list);
    // The downloaded list's body exactly as the service sent it.
    void mergeDownloaded(std::string body);
    // Never null: an unknown domain id gets a plain recipe that is kept from then on.
    PadRecipePtr recipeForDomain(const std::string& domainID, const std::string& address);
    // A favourite's title names its domain's recipe: the cached one now, else the one made for the domain
    // later, so the name is the same whether the favourite was renamed in this run or an earlier one.
    void nameDomain(const std::string& domainID, const std::string& title);
    std::vector<PadRecipePtr> mostUsedRecipes() const;
    // The application's folder under the user's data folder (not created here); web content keeps its
    // cookie files inside.
    const std::string& vorbyCachesDir();

  private:
    UserDefaults& defaults_;
    Options options_;
    std::optional<std::string> cachesDir_;
    std::shared_ptr<RecipeListDownload> download_;
    std::unordered_map<std::string, std::string> names_;
};

inline constexpr const char* kMostUsedCategory = "Most Used";
inline constexpr std::size_t kMostUsedLimit = 7;
inline constexpr const char* kLocalFileMarker = kLocalFilePrefix;
inline constexpr const char* kRecipeListPath = "/recipes/recipes.json";

// A new, uncatalogued recipe for a site the program has no recipe for.
PadRecipePtr makeCustomRecipe(const std::string& domainID, const std::string& address, bool isSearch);
// The bound address, else "https://" + the domain id.
std::string customRecipeURL(const std::string& url, const std::string& domainID);
// "mail.google.com" -> "Google Mail", "notion.so" -> "Notion"; local-file ids lose their marker.
std::string displayNameForDomain(const std::string& domainID);

} // namespace tav
