#pragma once
// The one intake of page notifications: each is stored and counted on its workspace's badge, then shown in
// the open notifications list or posted as a desktop notification; a click on one leads back to its page.
#include "platform/Notifier.hpp"
#include "web/notifications/WebNotificationHost.hpp"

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
    struct Parts {
        DataStore& store;
        NotificationStore& notes;
        NotificationsList& notesList;
        LivePads& live;
        Slides& slides;
    };
    explicit NotificationIntake(Parts parts);
    ~NotificationIntake() override;
    NotificationIntake(const NotificationIntake&) = delete;
    NotificationIntake& operator=(const NotificationIntake&) = delete;

    // Set once start-up has finished; notes raised before are dropped.
    bool started = false;

    // The picture shown with a workspace's desktop notifications; may give none.
    using NotificationImageSource = std::function<Glib::RefPtr<Gdk::Pixbuf>(const std::string& workspaceID)>;
    // Without a notifier, notes are stored and counted but never posted. The intake takes the notifier's
    // clicks until it is destroyed or handed another notifier.
    void setNotifier(Notifier* notifier, NotificationImageSource imageFor);
    void receiveWebNotification(const NotificationInfo& note) override;
    // What the intake does with a note once started: store it, refresh the badges, then reload the open
    // list or post it unless its workspace shows badges only.
    void takeWebNotification(const NotificationInfo& note);
    void deliverUserNotification(const std::string& workspaceID, std::uint64_t id);
    // Notifications show even while the program is in front.
    bool shouldPresentNotification() const { return true; }
    void didActivateNotification(const std::string& key, const std::map<std::string, std::string>& userInfo);

  private:
    void followNotificationClick(const std::map<std::string, std::string>& userInfo);

    Parts parts_;
    Notifier* notifier_ = nullptr;
    NotificationImageSource notificationImage_;
    // The notifier's clicks hold this weakly.
    std::shared_ptr<NotificationIntake*> self_;
};

} // namespace tav
