#pragma once
// Owner of the application-support folder ($XDG_DATA_HOME/app.tavloren.Tavloren): prepared on first use,
// the same path for the rest of the run. The program cannot run without it.
#include "platform/SourceLocation.hpp"

#include <optional>
#include <string>

namespace tav {

class MacOSUtils {
  public:
    static MacOSUtils& shared();

    // userDataDir is the folder that holds the application folder; the shared instance uses $XDG_DATA_HOME.
    explicit MacOSUtils(std::string userDataDir);

    // Prepares the folder on the first read (and stops the program when that fails); later reads touch nothing.
    const std::string& applicationSupportDirectory(SourceLocation where = SourceLocation::current());

  private:
    std::string prepare(const SourceLocation& where) const;

    std::string userDataDir_;
    std::optional<std::string> directory_;
};

} // namespace tav
