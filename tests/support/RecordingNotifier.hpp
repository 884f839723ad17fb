#pragma once
// A notifier that writes down every notification it is asked to show.
#include "platform/Notifier.hpp"

#include <vector>

namespace tav::test {

class RecordingNotifier : public Notifier {
  public:
    std::vector<DesktopNotification> shown;

    void setActivationHandler(ActivationHandler) override {}
    std::string deliver(const DesktopNotification& notification) override {
        shown.push_back(notification);
        return notification.identifier + std::to_string(shown.size());
    }
    void remove(const std::string&) override {}
    std::size_t unsentCount() const override { return 0; }
};

} // namespace tav::test
