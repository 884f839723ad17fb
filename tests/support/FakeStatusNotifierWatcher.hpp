#pragma once
// A StatusNotifierWatcher on the test's session bus: records item registrations and NewIcon signals, and calls
// the items' methods and properties the way a tray host would.
#include "support/BusPeer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tav::test {

class FakeStatusNotifierWatcher final : public BusPeer {
  public:
    FakeStatusNotifierWatcher();
    ~FakeStatusNotifierWatcher() override;

    bool start(); // owns the watcher's name
    // The service strings items registered with, in order.
    std::vector<std::string> registrations() const;
    int newIconSignals() const;
    // Calls an item's method with (x, y) without waiting for the answer.
    void callItem(const std::string& busName, const std::string& method, int x = 10, int y = 10);
    // Reads an item property; turns the caller's main loop until the answer comes. Null on failure.
    std::shared_ptr<GVariant> itemProperty(const std::string& busName, const std::string& property);

    static constexpr const char* busName = "org.kde.StatusNotifierWatcher";

  protected:
    GVariant* onCall(const std::string& sender, const std::string& interface, const std::string& method,
                     GVariant* parameters) override;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> registrations_;
    int newIcons_ = 0;
    guint subscription_ = 0;
};

} // namespace tav::test
