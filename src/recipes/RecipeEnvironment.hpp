#pragma once
// The random source recipe functions draw workspace ids from, process-wide because recipes are built without
// arguments and live for the whole run. It defaults to the system's; tests set their own.
#include "recipes/RandomSource.hpp"

#include <memory>

namespace tav {

class RecipeEnvironment {
  public:
    // Null restores the system source.
    static void setRandomSource(std::unique_ptr<RandomSource> source);
    static int randomInt(int low, int high);
};

} // namespace tav
