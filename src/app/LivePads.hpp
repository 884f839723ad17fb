#pragma once
// The pad controllers the program made and still holds, each with its window, as the hosts look them up.
#include <memory>
#include <string>
#include <vector>

namespace tav {

class Pad;
class PadController;

class LivePads {
  public:
    // Kept weakly: the controller goes when the application controller drops it.
    void add(const std::shared_ptr<PadController>& controller, Pad& window);
    // The live, unclosed controller with that id; null when none.
    std::shared_ptr<PadController> find(const std::string& padID) const;
    Pad* window(const std::string& padID) const;
    bool anyInFullscreen() const;

  private:
    struct Entry {
        std::weak_ptr<PadController> controller;
        Pad* window;
    };
    std::vector<Entry> entries_;
};

} // namespace tav
