#include "recipes/RecipeEnvironment.hpp"

namespace tav {
namespace {

std::optional<std::string> noMainPadTitle(const std::string&) { return std::nullopt; }

RecipeEnvironment::MainPadTitle& titleLookup() {
    static RecipeEnvironment::MainPadTitle lookup = noMainPadTitle;
    return lookup;
}

std::unique_ptr<RandomSource>& randomSource() {
    static std::unique_ptr<RandomSource> source = makeSystemRandomSource();
    return source;
}

} // namespace

void RecipeEnvironment::setMainPadTitle(MainPadTitle lookup) {
    titleLookup() = lookup ? std::move(lookup) : noMainPadTitle;
}

std::optional<std::string> RecipeEnvironment::mainPadTitle(const std::string& workspaceID) {
    return titleLookup()(workspaceID);
}

void RecipeEnvironment::setRandomSource(std::unique_ptr<RandomSource> source) {
    randomSource() = source ? std::move(source) : makeSystemRandomSource();
}

int RecipeEnvironment::randomInt(int low, int high) { return randomSource()->uniformInt(low, high); }

} // namespace tav
