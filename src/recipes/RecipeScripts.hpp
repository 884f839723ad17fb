#pragma once
// Page scripts of the built-in recipes. Each defines window.__loadRecipe(pad), which the bootstrap script
// calls once and which replaces some of the pad's hooks.
#include <string>

namespace tav {

const std::string& slackRecipeScript();
const std::string& messengerRecipeScript();

} // namespace tav
