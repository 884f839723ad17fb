/*
 * Forwards draws to one process-wide source that can be replaced.
 */
#include "recipes/RecipeEnvironment.hpp"

namespace tav {
namespace {

std::unique_ptr<RandomSource>& randomSource() {
    // Built on first use, so it does not depend on the initialisation order of other statics.
    static std::unique_ptr<RandomSource> source = makeSystemRandomSource();
    return source;
}

} // namespace

void RecipeEnvironment::setRandomSource(std::unique_ptr<RandomSource> source) {
    randomSource() = source ? std::move(source) : makeSystemRandomSource();
}

int RecipeEnvironment::randomInt(int low, int high) { return randomSource()->uniformInt(low, high); }

} // namespace tav
