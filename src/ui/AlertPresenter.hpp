#pragma once
// Informational alerts that do not block: the answer arrives later through a callback, so the main loop (and
// a quit asked for meanwhile) goes on while one is open.
#include <functional>
#include <string>
#include <vector>

namespace tav {

struct Alert {
    std::string message;
    std::string informative;
    // First is the default button.
    std::vector<std::string> buttons;
};

class AlertPresenter {
  public:
    // The index of the chosen button, or -1 when the alert was closed otherwise.
    using Answered = std::function<void(int button)>;

    virtual ~AlertPresenter() = default;
    virtual void show(const Alert& alert, Answered answered) = 0;
};

} // namespace tav
