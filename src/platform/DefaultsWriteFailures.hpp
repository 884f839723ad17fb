#pragma once
// Where the user-defaults domain reports a value it could not store, so the user can be told that settings
// are not being saved; the log alone reaches nobody.
#include <string>

namespace tav {

class DefaultsWriteFailures {
  public:
    virtual ~DefaultsWriteFailures() = default;
    // The folder the values live in and the system's reason.
    virtual void defaultsNotSaved(const std::string& directory, const std::string& reason) = 0;
};

} // namespace tav
