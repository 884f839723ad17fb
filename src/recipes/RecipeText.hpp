#pragma once
// Text helpers shared by recipes, page scripts and the workspaces built on them.
#include "platform/JsString.hpp" // jsStringLiteral, shared with every subsystem

#include <string>
#include <string_view>

namespace tav {

// Full Unicode upper-casing ("straße.de" -> "STRASSE.DE"); invalid UTF-8 is repaired first.
std::string upperCased(std::string_view text);

// The workspace id as a page sees it: every upperCased(recipeID) + "__" removed.
std::string shownWorkspaceID(std::string_view workspaceID, std::string_view recipeID);

// An absolute http or https address (scheme compared case-insensitively) with a host.
bool isHttpURL(std::string_view text);

// Every occurrence of needle removed from text.
std::string removingAll(std::string_view text, std::string_view needle);

// A domain id that can name a recipe from a recipe list: one safe path component that is neither the index
// page's id nor a local file's.
bool isAcceptableListDomainID(std::string_view domainID);

// The text without control characters.
std::string strippingControlCharacters(std::string_view text);

} // namespace tav
