/*
 * Serves web views from public maps that a test fills directly, without any storage behind them.
 * Lookups of pads, workspaces and recipes report a missing key as empty or null. Only
 * recipeForDomain adds a record by itself when it finds none.
 */
#pragma once
// Stored records for web views under test, kept in plain maps.
#include "web/engine/WebPadServices.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav::test {

class FakeWebRecords : public WebRecords {
  public:
    std::map<std::string, WebPadInfo> pads;
    std::map<std::string, WebWorkspacePrefs> workspaces;
    std::map<std::string, PadRecipePtr> recipes;
    std::vector<std::string> addresses;
    bool fullScreenEnabled = true;

    // The map and the caller share one recipe object, so fields set on the result show up in later
    // lookups. A second call with the same id puts a blank recipe in the map, while earlier
    // holders keep the old one.
    PadRecipePtr addRecipe(const std::string& id) {
        auto recipe = std::make_shared<PadRecipe>();
        recipe->id = id;
        recipes[id] = recipe;
        return recipe;
    }
    std::optional<WebPadInfo> padInfo(const std::string& padID) const override {
        auto it = pads.find(padID);
        return it == pads.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<WebWorkspacePrefs> workspacePrefs(const std::string& workspaceID) const override {
        auto it = workspaces.find(workspaceID);
        return it == workspaces.end() ? std::nullopt : std::optional(it->second);
    }
    PadRecipePtr cachedRecipe(const std::string& domainID) const override {
        auto it = recipes.find(domainID);
        return it == recipes.end() ? nullptr : it->second;
    }
    // Never null: a miss stores a blank recipe, which cachedRecipe then finds as well.
    PadRecipePtr recipeForDomain(const std::string& domainID) override {
        if (auto found = cachedRecipe(domainID)) return found;
        return addRecipe(domainID);
    }
    bool enableFullScreen() const override { return fullScreenEnabled; }
    std::string indexPagePrefsJSON() const override { return "{}"; }
    std::vector<std::string> padAddresses() const override { return addresses; }
};

} // namespace tav::test
