#pragma once
// A D-Bus peer written in a test: its own connection to the session bus, served from its own thread and main
// context, so the code under test may call it synchronously from the main thread without a deadlock.
#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tav::test {

class BusPeer {
  public:
    BusPeer();
    virtual ~BusPeer();
    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    // Runs the action on the peer's thread and waits for it.
    void runOnPeer(const std::function<void()>& action);
    // Owns a well-known name; true once the bus granted it.
    bool ownName(const std::string& name);
    void releaseName();
    // Exports an object described by introspection XML; method calls arrive in `onCall` on the peer's thread.
    void exportObject(const std::string& path, const std::string& introspectionXml);
    void emitSignal(const std::string& destination, const std::string& path, const std::string& interface,
                    const std::string& name, GVariant* parameters);
    GDBusConnection* connection() const { return connection_; }
    // From now on calls still reach `onCall` but get no reply, as from a peer that hangs.
    void stopAnswering() { silent_ = true; }
    std::string uniqueName() const;

  protected:
    // Return the reply (floating or not), or nullptr to answer with an error. Called on the peer's thread.
    virtual GVariant* onCall(const std::string& sender, const std::string& interface, const std::string& method,
                             GVariant* parameters) = 0;
    // Stops the peer's thread; derived destructors call it before their members go.
    void stop();

  private:
    static void dispatch(GDBusConnection*, const char* sender, const char* path, const char* interface,
                         const char* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);

    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
    std::thread thread_;
    guint ownerId_ = 0;
    std::vector<guint> registrations_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int nameState_ = 0; // 0 waiting, 1 owned, -1 refused
    std::atomic<bool> silent_{false};
    std::vector<GDBusMethodInvocation*> unanswered_; // peer thread only
};

} // namespace tav::test
