/*
 * Loads, seeds and edits the index page's favourites and search engine. Edits check their input
 * first, change indexPagePrefs_ and then write the whole record through save(); a refused or
 * ineffective edit writes nothing. The recipe lookup supplies titles, icons and addresses for new
 * favourites, and in return learns the stored titles when a document is loaded.
 */
#include "state/IndexPageStore.hpp"

#include "state/Consts.hpp"
#include "state/RecipeLookup.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"

#include "platform/TextBound.hpp"

#include <glib.h>

#include <algorithm>
#include <utility>

namespace tav {

namespace keys = defaults_keys;

namespace {

// Texts reach the stored document only within the bound; the log names the field, never the text.
bool storable(std::string_view text, const char* field) {
    return text_bound::fits(text, std::string("stored ") + field);
}

} // namespace

void IndexPageStore::load(const PadInfoMap& pads) {
    const StoredData data = documents_.read(keys::kIndexPagePrefs);
    if (data.status == StoredData::Status::absent) {
        seedFavourites(pads);
        return;
    }
    // Seeding is for an absent document only. One that exists but cannot be used leaves the
    // preferences in memory as they are.
    if (data.status != StoredData::Status::present) return;
    auto read = record_json::readIndexPagePrefs(data.bytes);
    indexPagePrefs_ = std::move(read.value);
    if (!read.whole())
        documents_.readInPart(keys::kIndexPagePrefs, data.bytes, read.faults,
                              record_json::encodeIndexPagePrefs(indexPagePrefs_));
    // A favourite renamed in an earlier run names its service as it did then.
    for (const auto& favourite : indexPagePrefs_.favRecipes)
        recipes_.nameDomain(favourite.domainID, favourite.title);
}

// Fills the list up to kMaxSeededFavourites, first in pad order, then in the order of the most
// used recipes. With eight favourites from the pads, at most three more follow; once eleven are
// reached in the first loop, the return skips the second as well.
void IndexPageStore::seedFavourites(const PadInfoMap& pads) {
    auto& favs = indexPagePrefs_.favRecipes;
    // Looks at the live list, so favourites pushed moments ago in the same seeding count as
    // listed.
    auto listed = [&](const std::string& domainID) {
        return std::any_of(favs.begin(), favs.end(), [&](const UserRecipeInfo& f) { return f.domainID == domainID; });
    };
    auto add = [&](const RecipeFacts& r) {
        if (r.id.empty()) return;
        favs.push_back(UserRecipeInfo{r.id, r.title, r.icon, r.rURL});
    };
    // Counts pad records before any filtering, so a pad on the index page counts towards the two.
    // With fewer, the pads are ignored and only the most used recipes are taken.
    if (pads.size() >= 2) {
        for (const auto& [id, pad] : pads) {
            if (favs.size() >= kMaxSeededFavourites) return;
            if (pad.domainID == kIndexPageID || listed(pad.domainID)) continue;
            // A domain without a recipe is passed over and takes no place in the list.
            if (auto recipe = recipes_.recipeForDomain(pad.domainID, "")) add(*recipe);
        }
    }
    for (const auto& recipe : recipes_.mostUsedRecipes()) {
        if (favs.size() >= kMaxSeededFavourites) return;
        if (recipe.id == kIndexPageID || listed(recipe.id)) continue;
        add(recipe);
    }
}

void IndexPageStore::save() {
    documents_.write(keys::kIndexPagePrefs, record_json::encodeIndexPagePrefs(indexPagePrefs_));
}

std::string IndexPageStore::indexPagePrefsJSON() const {
    std::string text = record_json::encodeIndexPagePrefs(indexPagePrefs_);
    // The length is passed explicitly, so the whole text is checked instead of stopping at a zero
    // byte. Text that is not valid UTF-8 gives an empty string.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return {};
    return text;
}

// False covers both a text over the bound and a domain already listed; neither changes the list.
bool IndexPageStore::addFavRecipe(const std::string& domainID, const std::string& url) {
    if (!storable(domainID, "favourite domain id") || !storable(url, "favourite address")) return false;
    if (favRecipe(domainID)) return false;
    UserRecipeInfo fav;
    if (auto recipe = recipes_.cachedRecipe(domainID)) {
        // A given address wins over the recipe's own; only an empty one falls back to initialURL.
        fav = UserRecipeInfo{recipe->id, recipe->title, recipe->icon, url.empty() ? recipe->initialURL : url};
    } else {
        // Without a cached recipe the favourite gets a display name and an empty icon, which
        // updateFavRecipe can fill in later.
        fav = UserRecipeInfo{domainID, recipes_.displayNameForDomain(domainID), "", url};
    }
    auto& favs = indexPagePrefs_.favRecipes;
    // New favourites go to the front, unlike seeded ones, which are appended.
    favs.insert(favs.begin(), std::move(fav));
    save();
    return true;
}

IndexPageStore::FavUpdate IndexPageStore::updateFavRecipe(const std::string& domainID, const std::string& title,
                                                          const std::string& url, const std::string& icon) {
    if (!storable(title, "favourite title") || !storable(url, "favourite address") || !storable(icon, "favourite icon"))
        return FavUpdate::refused;
    auto& favs = indexPagePrefs_.favRecipes;
    auto it = std::find_if(favs.begin(), favs.end(), [&](const UserRecipeInfo& f) { return f.domainID == domainID; });
    if (it == favs.end()) return FavUpdate::unchanged;
    bool changed = false;
    // An empty title or address means "leave as it is", so this method cannot blank either field.
    if (!title.empty() && title != it->title) {
        it->title = title;
        changed = true;
    }
    if (!url.empty() && url != it->url) {
        it->url = url;
        changed = true;
    }
    // An icon only fills a gap and never replaces one. A call with an empty title, the same
    // address and a new icon for a favourite that has one therefore ends as unchanged, without a
    // write.
    if (it->icon.empty() && !icon.empty()) {
        it->icon = icon;
        changed = true;
    }
    if (!changed) return FavUpdate::unchanged;
    save();
    return FavUpdate::changed;
}

bool IndexPageStore::removeFavRecipe(const std::string& domainID) {
    // Removes every entry with this domain, and writes only when at least one went.
    if (std::erase_if(indexPagePrefs_.favRecipes, [&](const UserRecipeInfo& f) { return f.domainID == domainID; }) == 0)
        return false;
    save();
    return true;
}

std::optional<UserRecipeInfo> IndexPageStore::favRecipe(const std::string& domainID) const {
    for (const auto& f : indexPagePrefs_.favRecipes)
        if (f.domainID == domainID) return f;
    return std::nullopt;
}

void IndexPageStore::setSearchEngine(const std::string& searchEngine) {
    indexPagePrefs_.searchEngine = searchEngine;
    save();
}

} // namespace tav
