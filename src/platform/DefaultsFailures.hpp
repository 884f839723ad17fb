#pragma once
// Where the user-defaults domain reports a value it could not store or a document it could not read, so the
// user can be told; the log alone reaches nobody.
#include <string>

namespace tav {

class DefaultsFailures {
  public:
    virtual ~DefaultsFailures() = default;
    // The folder the values live in and the system's reason.
    virtual void defaultsNotSaved(const std::string& directory, const std::string& reason) = 0;
    // A document that exists but cannot be read; it is left as it is.
    virtual void documentNotRead(const std::string& path, const std::string& reason) = 0;
};

} // namespace tav
