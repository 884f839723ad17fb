#pragma once
// Texts shown to people go through the "tavloren" gettext domain; the keys are the English texts.
#include <string>

namespace tav {

std::string localized(const char* key);

} // namespace tav
