#include "recipes/RecipeEnvironment.hpp"

#include "state/DataStore.hpp"

namespace tav {
namespace {

std::optional<std::string> storedMainPadTitle(const std::string& workspaceID) {
    auto pad = DataStore::shared().mainPad(workspaceID);
    if (!pad) return std::nullopt;
    return pad->padTitle;
}

RecipeEnvironment::MainPadTitle& titleLookup() {
    static RecipeEnvironment::MainPadTitle lookup = storedMainPadTitle;
    return lookup;
}

std::unique_ptr<RandomSource>& randomSource() {
    static std::unique_ptr<RandomSource> source = makeSystemRandomSource();
    return source;
}

} // namespace

void RecipeEnvironment::setMainPadTitle(MainPadTitle lookup) {
    titleLookup() = lookup ? std::move(lookup) : storedMainPadTitle;
}

std::optional<std::string> RecipeEnvironment::mainPadTitle(const std::string& workspaceID) {
    return titleLookup()(workspaceID);
}

void RecipeEnvironment::setRandomSource(std::unique_ptr<RandomSource> source) {
    randomSource() = source ? std::move(source) : makeSystemRandomSource();
}

int RecipeEnvironment::randomInt(int low, int high) { return randomSource()->uniformInt(low, high); }

} // namespace tav
