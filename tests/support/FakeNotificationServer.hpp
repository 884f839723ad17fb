#pragma once
// A notification server (org.freedesktop.Notifications) on the test's session bus: records every Notify and
// CloseNotification, and clicks or closes notifications on the test's command. Like the servers that matter
// most, it tells a note's click or close only to the connection that posted it; some servers tell everyone.
#include "support/BusPeer.hpp"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tav::test {

struct ReceivedNotification {
    std::uint32_t id = 0;
    std::string appName;
    std::uint32_t replacesId = 0;
    std::string appIcon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
    std::shared_ptr<GVariant> hints; // a{sv}
    std::int32_t expireTimeout = 0;

    // The hint's value, or nullptr.
    std::shared_ptr<GVariant> hint(const std::string& name) const;
};

class FakeNotificationServer final : public BusPeer {
  public:
    enum class Signals { toPoster, toEveryone };

    explicit FakeNotificationServer(std::vector<std::string> capabilities = {"actions", "body", "body-markup"});
    ~FakeNotificationServer() override;

    bool start(); // owns the name
    std::vector<ReceivedNotification> received() const;
    std::vector<std::uint32_t> closeRequests() const;
    // Every method call that reached the server, answered or not.
    int callCount() const;
    // A number it never gave is told to everyone.
    void invokeAction(std::uint32_t id, const std::string& action);
    void closeByServer(std::uint32_t id, std::uint32_t reason);
    void setSignals(Signals signals) { signals_ = signals; }

    static constexpr const char* busName = "org.freedesktop.Notifications";

  protected:
    GVariant* onCall(const std::string& sender, const std::string& interface, const std::string& method,
                     GVariant* parameters) override;

  private:
    // Where a note's signals go.
    std::string posterOf(std::uint32_t id) const;

    std::vector<std::string> capabilities_;
    std::atomic<Signals> signals_{Signals::toPoster};
    // By the number given, the connection that posted it last.
    std::map<std::uint32_t, std::string> posters_;
    mutable std::mutex mutex_;
    std::vector<ReceivedNotification> received_;
    std::vector<std::uint32_t> closeRequests_;
    std::uint32_t nextId_ = 1;
    int calls_ = 0;
};

} // namespace tav::test
