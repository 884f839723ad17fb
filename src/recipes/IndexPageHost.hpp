#pragma once
// The index pad, when there is one: sends it the stored index-page preferences followed by a script.
#include <string>

namespace tav {

class IndexPageHost {
  public:
    virtual ~IndexPageHost() = default;
    virtual void injectIndexPagePrefs(const std::string& extraScript) = 0;
};

} // namespace tav
