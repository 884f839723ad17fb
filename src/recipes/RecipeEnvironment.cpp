#include "recipes/RecipeEnvironment.hpp"

namespace tav {
namespace {

RecipeEnvironment::MainPadTitle& titleLookup() {
    static RecipeEnvironment::MainPadTitle lookup;
    return lookup;
}

std::unique_ptr<RandomSource>& randomSource() {
    static std::unique_ptr<RandomSource> source = makeSystemRandomSource();
    return source;
}

} // namespace

void RecipeEnvironment::setMainPadTitle(MainPadTitle lookup) { titleLookup() = std::move(lookup); }

std::optional<std::string> RecipeEnvironment::mainPadTitle(const std::string& workspaceID) {
    return titleLookup() ? titleLookup()(workspaceID) : std::nullopt;
}

void RecipeEnvironment::setRandomSource(std::unique_ptr<RandomSource> source) {
    randomSource() = source ? std::move(source) : makeSystemRandomSource();
}

int RecipeEnvironment::randomInt(int low, int high) { return randomSource()->uniformInt(low, high); }

} // namespace tav
