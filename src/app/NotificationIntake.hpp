#pragma once
// The one intake of page notifications: each is stored and counted on its workspace's badge, then shown in
// posted as a desktop notification unless the notifications list shows its workspace; a click on one leads
// back to its page.
#include "platform/LifeToken.hpp"
#include "platform/Notifier.hpp"
#include "web/engine/WebNotificationHost.hpp"

#include <gdkmm/pixbuf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tav {

class NotificationsList;
class DataStore;
class LivePads;
class NotificationStore;
class Slides;

class NotificationIntake final : public WebNotificationHost {
  public:
    // The picture shown with a workspace's desktop notifications; may give none, but is always set.
    using NotificationImageSource = std::function<Glib::RefPtr<Gdk::Pixbuf>(const std::string& workspaceID)>;

    struct Parts {
        const DataStore& store;
        NotificationStore& notes;
        // Its notes need no desktop notification while the list shows them.
        const NotificationsList& notesList;
        LivePads& live;
        Slides& slides;
        // Posts the notes; the intake takes its clicks until it is destroyed.
        Notifier& notifier;
        NotificationImageSource imageFor;
    };
    explicit NotificationIntake(Parts parts);
    ~NotificationIntake() override;
    NotificationIntake(const NotificationIntake&) = delete;
    NotificationIntake& operator=(const NotificationIntake&) = delete;

    // Set once start-up has finished; notes raised before are dropped.
    bool started = false;

    void receiveWebNotification(const NotificationInfo& note) override;
    // Taken as a page's note; the engine hears 0 unless the note is posted.
    void receiveWorkerNotification(const NotificationInfo& note, WorkerNoteReply reply) override;
    // What the intake does with a note once started: store it, refresh the badges, then reload the open
    // list or post it unless its workspace shows badges only.
    void takeWebNotification(const NotificationInfo& note);
    void deliverUserNotification(const std::string& workspaceID, std::uint64_t id);
    // Notifications show even while the program is in front.
    bool shouldPresentNotification() const { return true; }
    void didActivateNotification(const std::string& key, const std::map<std::string, std::string>& userInfo);
    // Posted, but held back to the server's pace: a quit now drops them.
    std::size_t unsentCount() const { return parts_.notifier.unsentCount(); }

  private:
    // The reply, when given, hears the outcome of the post.
    void take(const NotificationInfo& note, WorkerNoteReply* reply);
    void deliver(const std::string& workspaceID, std::uint64_t id, WorkerNoteReply* reply);
    void followNotificationClick(const std::map<std::string, std::string>& userInfo);

    Parts parts_;
    // The notifier's clicks watch it.
    LifeToken alive_;
};

} // namespace tav
