#pragma once
// The fifteen recipes the program ships with, and the functions they store.
#include "recipes/PadRecipe.hpp"
#include "state/PadInfo.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tav {

// Each builder makes its recipe on the first call and returns the same object afterwards.
PadRecipePtr slackRecipe();
PadRecipePtr messengerRecipe();
PadRecipePtr whatsappRecipe();
PadRecipePtr discordRecipe();
PadRecipePtr gmailRecipe();
PadRecipePtr googleRecipe();
PadRecipePtr bingRecipe();
PadRecipePtr trelloRecipe();
PadRecipePtr asanaRecipe();
PadRecipePtr hangoutsRecipe();
PadRecipePtr todoistRecipe();
PadRecipePtr oneDriveRecipe();
PadRecipePtr indexPageRecipe();
PadRecipePtr evernoteRecipe();
PadRecipePtr notionRecipe();

// The builders' recipes in shipping order.
std::vector<PadRecipePtr> builtinRecipes();
// Fresh objects in the same order, for a catalogue that must not share the builders' ones (tests).
std::vector<PadRecipePtr> makeBuiltinRecipes();

inline constexpr const char* kIndexPageRecipeID = kIndexPageID;
inline constexpr const char* kUnknownWorkspacePrefix = "__UNKNOWNWKSPC__";
inline constexpr const char* kEvernoteOutboundPrefix = "https://www.evernote.com/OutboundRedirect.action?dest=";

std::string slackGenTooltip(const PadRecipe& recipe, const std::string& workspaceID,
                            const std::optional<std::string>& mainPadTitle);
std::string slackNewWorkspaceID(const PadRecipe& recipe, RandomSource& random);
std::string slackInitialURL(const PadRecipe& recipe, const std::string& workspaceID);
std::string slackSigninURLMod(const std::string& address);
std::string messengerNewWorkspaceID(RandomSource& random);
std::string discordNewWorkspaceID(RandomSource& random);
std::string oneDriveWorkspaceIDFromURL(const std::string& workspaceID, const std::string& url);
std::string indexPageInitialURL(const std::string& workspaceID);
std::string indexPageNewWorkspaceID(RandomSource& random);
std::string indexPageTooltip(const std::string& workspaceID, const std::optional<std::string>& mainPadTitle);
std::string evernoteUnwrapRedirect(const std::string& address);

// The file:// address of the index page inside a resource folder; absent when the file is missing.
std::optional<std::string> indexPageURLIn(const std::string& resourceDirectory);

} // namespace tav
