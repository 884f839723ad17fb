#pragma once
// Files the program loads by name. The build tree mirrors the installed layout: <prefix>/bin/tavloren
// beside <prefix>/share/tavloren/.
#include <string>
#include <string_view>

namespace tav::resources {

std::string directory();
std::string path(std::string_view relative);

} // namespace tav::resources
