#pragma once
// A pad's window looked up by its pad id, for a view that sits inside pads it does not own.
#include <string>

namespace tav {

class Pad;

class PadWindows {
  public:
    virtual ~PadWindows() = default;
    // The window of the live, unclosed controller with that id; null when none.
    virtual Pad* window(const std::string& padID) const = 0;
};

} // namespace tav
