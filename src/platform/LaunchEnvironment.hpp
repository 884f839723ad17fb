#pragma once
// The launch's environment as the executable's pre-initialisation sees it: the C library takes it up only
// after that has run, so getenv sees nothing yet.
#include <cstring>

namespace tav {

inline const char* launchValue(char** environment, const char* name) {
    const std::size_t length = std::strlen(name);
    for (char** entry = environment; entry && *entry; ++entry)
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
    return nullptr;
}

} // namespace tav
