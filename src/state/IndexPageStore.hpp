#pragma once
// The index page's settings and favourites, held as a value and written whole as the "indexPagePrefs"
// document at each change. Main thread only.
#include "state/IndexPagePrefs.hpp"
#include "state/PadInfo.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace tav {

class RecipeLookup;
class StoredDocuments;

class IndexPageStore {
  public:
    // Reads nothing.
    IndexPageStore(StoredDocuments& documents, RecipeLookup& recipes) : documents_(documents), recipes_(recipes) {}
    IndexPageStore(const IndexPageStore&) = delete;
    IndexPageStore& operator=(const IndexPageStore&) = delete;

    const IndexPagePrefs& indexPagePrefs() const { return indexPagePrefs_; }

    // Without a stored document the favourites are seeded from the services of the stored `pads`, then the most
    // used ones; the seeded list is not saved here.
    void load(const PadInfoMap& pads);

    std::string indexPagePrefsJSON() const;
    bool addFavRecipe(const std::string& domainID, const std::string& url);
    // A text over the stored bound refuses the whole update.
    enum class FavUpdate { changed, unchanged, refused };
    FavUpdate updateFavRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                              const std::string& icon);
    // False when the domain is no favourite.
    bool removeFavRecipe(const std::string& domainID);
    std::optional<UserRecipeInfo> favRecipe(const std::string& domainID) const;
    void setSearchEngine(const std::string& searchEngine);

    static constexpr std::size_t kMaxSeededFavourites = 11;

  private:
    void save();
    void seedFavourites(const PadInfoMap& pads);

    StoredDocuments& documents_;
    RecipeLookup& recipes_;
    IndexPagePrefs indexPagePrefs_;
};

} // namespace tav
