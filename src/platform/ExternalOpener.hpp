#pragma once
// Opens an address outside the program: http and https in the default browser; other schemes with their
// handler, but only from the user's own click.
#include <string>

namespace tav {

class ExternalOpener {
  public:
    virtual ~ExternalOpener() = default;
    virtual void open(const std::string& uri, bool byUserClick) = 0;
};

} // namespace tav
