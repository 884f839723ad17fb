/*
 * Builds and updates the catalogue of recipes, keyed by domain id, with lists from disk and from
 * the network passing through the same merge step. Each list entry is checked as a whole before it
 * touches the catalogue. A domain already known has its recipe object edited in place, so holders
 * of the shared pointer see the change; an unknown one gets a new recipe. Lookups that miss add a
 * recipe too. loadRecipes has to run before downloadRecipes for the downloaded values to win over
 * the shipped ones.
 */
#include "recipes/RecipeStore.hpp"

#include "platform/BoundedJson.hpp"
#include "platform/Paths.hpp"
#include "platform/UserDefaults.hpp"
#include "recipes/RecipeText.hpp"
#include "recipes/SearchEngineStore.hpp"

#include <glib.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tav {
namespace {

using json = nlohmann::json;

struct ListEntry {
    std::string domainID;
    std::string icon;
    std::string title;
    std::string url;
    std::vector<std::string> categories;
    // Stands when the entry has no iconWeight, or one that is not a whole number in the signed
    // 64-bit range.
    std::int64_t iconWeight = 2;
    std::string userAgent = "Safari";
};

// The pointer refers into entry itself, so it is valid only while that JSON value lives unchanged.
// A missing key and a value of another type both give null.
const std::string* stringAt(const json& entry, const char* key) {
    auto it = entry.find(key);
    return (it != entry.end() && it->is_string()) ? it->get_ptr<const std::string*>() : nullptr;
}

std::optional<std::int64_t> integralWeight(const json& value) {
    if (value.is_number_integer()) {
        // Refused before the conversion below, which would turn 9223372036854775808 into a
        // negative weight.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return value.get<std::int64_t>();
    }
    // A weight written as 3.0 counts as 3, while 2.5 gives nothing.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Only whole numbers that fit count; 2^63 itself does not.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// Entries come from the network as well as from the shipped file: any entry that could name a path, open a
// local file or pose as a reserved recipe is dropped whole.
std::optional<ListEntry> readEntry(const json& entry) {
    if (!entry.is_object() || entry.empty()) return std::nullopt;
    const auto *domainID = stringAt(entry, "domainID"), *icon = stringAt(entry, "icon"),
               *title = stringAt(entry, "title"), *url = stringAt(entry, "url");
    auto categories = entry.find("categories");
    if (!domainID || !icon || !title || !url || categories == entry.end() || !categories->is_array())
        return std::nullopt;
    ListEntry out;
    for (const auto& category : *categories) {
        // One category that is not a string drops the entry, whereas a bad weight or user agent
        // merely leaves the default. An empty category array is accepted.
        if (!category.is_string()) return std::nullopt;
        out.categories.push_back(category.get<std::string>());
    }
    if (!isAcceptableListDomainID(*domainID)) return std::nullopt;
    if (!isHttpURL(*url)) return std::nullopt;
    if (*icon != "favicon" && !isHttpURL(*icon)) return std::nullopt;
    out.domainID = *domainID;
    out.icon = *icon;
    out.title = *title;
    out.url = *url;
    if (auto weight = entry.find("iconWeight"); weight != entry.end()) {
        if (auto value = integralWeight(*weight)) out.iconWeight = *value;
    }
    if (const auto* agent = stringAt(entry, "userAgent")) {
        // An agent made up only of control characters is empty after cleaning, so the default
        // stays.
        std::string clean = strippingControlCharacters(*agent);
        if (!clean.empty()) out.userAgent = std::move(clean);
    }
    return out;
}

// Overwrites what a list may change and leaves the id, the URL rules and the initial-URL function
// alone. The user agent is filled in only when the recipe has none, so one set earlier survives
// each later merge.
void applyEntry(PadRecipe& recipe, const ListEntry& entry) {
    recipe.title = entry.title;
    recipe.icon = entry.icon;
    recipe.iconWeight = entry.iconWeight;
    recipe.rURL = entry.url;
    recipe.categories = entry.categories;
    if (recipe.prefUserAgent.empty()) recipe.prefUserAgent = entry.userAgent;
}

// Nothing means the file could not be opened; an empty file gives an empty string instead.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Changes only the first character, which may take several bytes: for "élan" the two bytes of "é"
// are replaced and "lan" is appended. Text that does not start with a complete, valid UTF-8
// character is returned as it is.
std::string capitalised(const std::string& piece) {
    if (piece.empty()) return piece;
    const gunichar first = g_utf8_get_char_validated(piece.c_str(), static_cast<gssize>(piece.size()));
    if (first == static_cast<gunichar>(-1) || first == static_cast<gunichar>(-2)) return piece;
    char buffer[6];
    const int length = g_unichar_to_utf8(g_unichar_totitle(first), buffer);
    return std::string(buffer, length) + piece.substr(g_utf8_next_char(piece.c_str()) - piece.c_str());
}

} // namespace

// localRecipes is copied before options is moved from, because members are initialised in
// declaration order and localRecipes is declared ahead of options_.
RecipeStore::RecipeStore(UserDefaults& defaults, Options options)
    : localRecipes(options.localRecipes),
      defaults_(defaults),
      options_(std::move(options)) {}

RecipeStore::~RecipeStore() {
    // The download's callback holds a plain this pointer, so the download has to be given up
    // before the store goes away.
    if (download_) download_->abandon();
}

void RecipeStore::loadRecipes() {
    for (const auto& recipe : localRecipes) {
        // The catalogue shares the built-in's object instead of copying it, so a later merge
        // changes the entry in localRecipes as well. A recipe without an id cannot be keyed and is
        // left out.
        if (recipe->id) recipeCache.insert_or_assign(*recipe->id, recipe);
    }
    // A missing or broken shipped list changes nothing.
    const auto bytes = readFile(options_.assetPath);
    if (!bytes) return;
    const json list = bounded_json::parse(*bytes);
    if (list.is_object()) mergeRecipes(list);
}

void RecipeStore::downloadRecipes(bool asynchronous) {
    const std::string base = defaults_.stringOrEmpty(defaults_keys::kServiceBaseURL);
    if (base.empty()) return;
    std::string url = base;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    url += kRecipeListPath;
    // An earlier download is given up first, so that the newest request is the one whose reply
    // counts.
    if (download_) download_->abandon();
    download_ =
        RecipeListDownload::start(url, options_.limits, [this](std::string body) { mergeDownloaded(std::move(body)); });
    if (asynchronous) return;
    if (auto body = download_->wait(options_.startupWait)) mergeDownloaded(std::move(*body));
}

void RecipeStore::mergeDownloaded(std::string body) {
    // Set before parsing, so the text is kept even when it turns out not to be a JSON object and
    // the catalogue stays unchanged.
    rawRecipeJSON = g_utf8_validate(body.data(), static_cast<gssize>(body.size()), nullptr) ? body : std::string();
    const json list = bounded_json::parse(body);
    if (list.is_object()) mergeRecipes(list);
}

void RecipeStore::mergeRecipes(const json& list) {
    if (!list.is_object()) return;
    auto entries = list.find("recipes");
    if (entries == list.end() || !entries->is_array()) return;
    for (const auto& raw : *entries) {
        const auto entry = readEntry(raw);
        if (!entry) continue;
        // A domain listed twice gets here on its second entry, whose title, icon, address and
        // categories then replace those of the first.
        if (auto it = recipeCache.find(entry->domainID); it != recipeCache.end()) {
            applyEntry(*it->second, *entry);
            continue;
        }
        // Covers a built-in that is in localRecipes but not in the catalogue, as when loadRecipes
        // has not run. If several share the id, the last one is taken.
        PadRecipePtr local;
        for (const auto& recipe : localRecipes)
            if (recipe->id == entry->domainID) local = recipe;
        if (local) {
            applyEntry(*local, *entry);
            recipeCache.insert_or_assign(entry->domainID, local);
            continue;
        }
        auto recipe = std::make_shared<PadRecipe>();
        recipe->isGeneric = true;
        recipe->id = entry->domainID;
        recipe->title = entry->title;
        recipe->icon = entry->icon;
        recipe->iconWeight = 2;
        recipe->rURL = entry->url;
        recipe->categories = entry->categories;
        recipe->prefUserAgent = entry->userAgent;
        recipe->allowTransparency = false;
        // The address and id are captured by value, because entry ends with this pass of the loop
        // while the function lives on in the recipe.
        recipe->funcGetInitialURL = [url = entry->url, domainID = entry->domainID](const std::string&) {
            return customRecipeURL(url, domainID);
        };
        recipeCache.insert_or_assign(entry->domainID, recipe);
    }
}

PadRecipePtr RecipeStore::recipeForDomain(const std::string& domainID, const std::string& address) {
    // For a domain already in the catalogue the address is ignored; it matters only when the
    // recipe is first made.
    if (auto it = recipeCache.find(domainID); it != recipeCache.end()) return it->second;
    auto recipe = makeCustomRecipe(domainID, address, SearchEngineStore::isSearchPage(address));
    if (auto name = names_.find(domainID); name != names_.end()) recipe->title = name->second;
    recipeCache.insert_or_assign(domainID, recipe);
    return recipe;
}

void RecipeStore::nameDomain(const std::string& domainID, const std::string& title) {
    if (title.empty()) return;
    // Remembered even when the recipe exists already. An empty title returns above, so it can
    // neither blank a name nor erase a remembered one.
    names_.insert_or_assign(domainID, title);
    if (auto it = recipeCache.find(domainID); it != recipeCache.end() && it->second) it->second->title = title;
}

std::vector<PadRecipePtr> RecipeStore::mostUsedRecipes() const {
    std::vector<PadRecipePtr> out;
    for (const auto& [id, recipe] : recipeCache) {
        if (out.size() >= kMostUsedLimit) break;
        for (const auto& category : recipe->categories) {
            if (category == kMostUsedCategory) {
                out.push_back(recipe);
                // Leaves the category loop after the first match, so a recipe that repeats the
                // category is still listed once.
                break;
            }
        }
    }
    return out;
}

const std::string& RecipeStore::vorbyCachesDir() {
    // Joined on the first call and then kept, so the returned reference stays valid for the life
    // of the store.
    if (!cachesDir_) cachesDir_ = paths::join(options_.userDataDir, TAV_APP_ID);
    return *cachesDir_;
}

PadRecipePtr makeCustomRecipe(const std::string& domainID, const std::string& address, bool isSearch) {
    auto recipe = std::make_shared<PadRecipe>();
    recipe->isGeneric = true;
    recipe->id = domainID;
    recipe->title = displayNameForDomain(domainID);
    recipe->allowTransparency = false;
    // A search page keeps links within its own registrable domain in the same pad and sends others
    // to a new one. The two conditions are exact opposites, so one of them holds for any address.
    if (isSearch) {
        UrlRule local, newPad;
        local.actionType = UrlActionType::OpenLocal;
        local.urlCond.type = UrlConditionType::WithinOriginDomain;
        newPad.actionType = UrlActionType::OpenNewPad;
        newPad.urlCond.type = UrlConditionType::OutOriginDomain;
        recipe->urlRules = {local, newPad};
    }
    recipe->funcGetInitialURL = [address, domainID](const std::string&) { return customRecipeURL(address, domainID); };
    return recipe;
}

std::string customRecipeURL(const std::string& url, const std::string& domainID) {
    return url.empty() ? "https://" + domainID : url;
}

std::string displayNameForDomain(const std::string& domainID) {
    if (domainID.starts_with(kLocalFileMarker)) return removingAll(domainID, kLocalFileMarker);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty pieces are skipped, so "example.com." still has two pieces and gives "Example". The
    // last piece ends at the string's end, where the missing dot stops the loop. One piece, or
    // more than three, as in "a.b.example.com", returns the id unchanged.
    while (start <= domainID.size()) {
        const std::size_t dot = domainID.find('.', start);
        const std::size_t end = dot == std::string::npos ? domainID.size() : dot;
        if (end > start) pieces.push_back(domainID.substr(start, end - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (pieces.size() == 3) return capitalised(pieces[1]) + " " + capitalised(pieces[0]);
    if (pieces.size() == 2) return capitalised(pieces[0]);
    return domainID;
}

} // namespace tav
