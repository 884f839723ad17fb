/*
 * Sets up a DataStore on in-memory defaults, a recipe fake and a scheduler that the test drives.
 * The bed hands its earlier members to the constructors of the later ones, and the data store
 * comes last, on top of them. The recipe fake makes up a recipe for a domain it does not know, and
 * both it and the fetcher count calls so that a test can check them.
 */
#pragma once
// An insertion-ordered recipe set standing in for the recipe store.
#include "platform/UserDefaults.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecipeLookup.hpp"
#include "state/StoredDocuments.hpp"
#include "state/VersionFetcher.hpp"

#include "support/FakeScheduler.hpp"

#include <algorithm>
#include <map>

namespace tav::test {

class FakeRecipes final : public RecipeLookup {
  public:
    RecipeFacts& add(RecipeFacts facts, bool mostUsed = false) {
        // The id is copied here because the last line moves facts away. Adding an id twice
        // overwrites the cached recipe, but the id is listed twice among the most used if both
        // calls ask for that.
        order_.push_back(facts.id);
        if (mostUsed) mostUsed_.push_back(facts.id);
        return cache_[facts.id] = std::move(facts);
    }

    // Does not answer with nothing: an unknown "d" is added with the title "made d", so later
    // cachedRecipe calls find it too.
    std::optional<RecipeFacts> recipeForDomain(const std::string& domainID, const std::string&) override {
        ++lookups;
        if (!cache_.count(domainID)) add(RecipeFacts{.id = domainID, .title = "made " + domainID});
        return cache_.at(domainID);
    }
    std::optional<RecipeFacts> cachedRecipe(const std::string& domainID) const override {
        auto it = cache_.find(domainID);
        if (it == cache_.end()) return std::nullopt;
        return it->second;
    }
    std::vector<RecipeFacts> mostUsedRecipes() const override {
        std::vector<RecipeFacts> out;
        // at cannot throw here, since add also puts each most used id in cache_.
        for (const auto& id : mostUsed_)
            out.push_back(cache_.at(id));
        return out;
    }
    std::string displayNameForDomain(const std::string& domainID) const override { return "Name of " + domainID; }
    void nameDomain(const std::string& domainID, const std::string& title) override { names[domainID] = title; }

    std::map<std::string, std::string> names;

    int lookups = 0;

  private:
    std::map<std::string, RecipeFacts> cache_;
    std::vector<std::string> order_;
    std::vector<std::string> mostUsed_;
};

// A fetcher that only counts.
class CountingFetcher final : public VersionFetcher {
  public:
    void fetchUserAgentVersions(bool wait) override {
        ++calls;
        waited = wait;
    }
    int calls = 0;
    bool waited = false;
};

// A pad record with the fields most tests care about.
inline PadInfo pad(std::string id, std::string workspace, std::string domain, bool main = true) {
    PadInfo p;
    p.padID = std::move(id);
    p.workspaceID = std::move(workspace);
    p.domainID = std::move(domain);
    p.isMainPad = main;
    return p;
}

// A store on in-memory defaults, fake recipes and a hand-driven clock.
struct StoreTestBed {
    // Members are built from top to bottom and destroyed in reverse, so each must stay below the
    // ones its constructor takes.
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};

    // Pads added as the program adds them; what that wrote and looked up is forgotten.
    void seedPads(std::initializer_list<PadInfo> pads) {
        for (const auto& p : pads)
            store.addPad(p);
        defaults.forgetWrites();
        recipes.lookups = 0;
    }
};

} // namespace tav::test
