#pragma once
// What recipe functions need from outside, process-wide because recipes are built without arguments and live
// for the whole run. The program hands in its stored state's titles; the random source defaults to the
// system's. Tests set their own.
#include "recipes/RandomSource.hpp"

#include <memory>

#include <functional>
#include <optional>
#include <string>

namespace tav {

class RecipeEnvironment {
  public:
    // The title of a workspace's main pad; absent when the workspace has no main pad. Null (the start)
    // knows no pads.
    using MainPadTitle = std::function<std::optional<std::string>(const std::string& workspaceID)>;

    static void setMainPadTitle(MainPadTitle lookup);
    static std::optional<std::string> mainPadTitle(const std::string& workspaceID);

    // Null restores the system source.
    static void setRandomSource(std::unique_ptr<RandomSource> source);
    static int randomInt(int low, int high);
};

} // namespace tav
