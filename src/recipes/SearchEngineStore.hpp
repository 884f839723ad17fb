#pragma once
// The fixed table of built-in search engines, in menu order (google, bing, duckduckgo, baidu).
#include "recipes/SearchEngineInfo.hpp"

#include <tsl/ordered_map.h>

#include <string>
#include <string_view>

namespace tav {

class SearchEngineStore {
  public:
    using Engines = tsl::ordered_map<std::string, SearchEngineInfo>;

    static const Engines& engines();
    // An address that begins with any engine's query address, whatever the region.
    static bool isSearchPage(std::string_view address);
};

} // namespace tav
