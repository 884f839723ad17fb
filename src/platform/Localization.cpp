#include "platform/Localization.hpp"

#include <libintl.h>

namespace tav {

std::string localized(const char* key) { return dgettext("tavloren", key); }

} // namespace tav
