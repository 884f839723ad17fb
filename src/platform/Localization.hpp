#pragma once
// Texts shown to people, by their English text, through one lookup over two gettext catalogues in the program's
// resources (locale/<language>/LC_MESSAGES/): the program's own, then the common one (see Localizer). A build
// tree and an installed program find them alike; a text no catalogue translates shows as it is.
#include <string>

namespace tav {

inline constexpr char kTextDomain[] = "tavloren";
inline constexpr char kCommonTextDomain[] = "tavloren-common";

std::string localized(const char* key);

} // namespace tav
