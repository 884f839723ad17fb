#pragma once
// The desktop's notification centre as the program sees it: post a notification, learn of its click, take it
// away. The user info never leaves the process; only the title, body and image are shown.
#include <gdkmm/pixbuf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tav {

struct DesktopNotification {
    std::string identifier;
    std::string title;
    std::string body;
    Glib::RefPtr<Gdk::Pixbuf> image;
    std::map<std::string, std::string> userInfo;
    // Notifications of one group (a workspace) that come in a burst become one on the desktop: the latest
    // replaces the ones before it. Empty: never merged.
    std::string group;
    // Called later, from the main loop, when no server took the notification; the reason is for the log.
    std::function<void(const std::string& reason)> notShown;
    // Called later, from the main loop, once the server showed it, with the number the server gave it.
    std::function<void(std::uint32_t serverID)> shown;
    // A delivered notification it takes the place of on the desktop, by the number the server gave that one;
    // 0 for none.
    std::uint32_t replaces = 0;
    // The engine waits for the server's word on it on the process's shared bus connection (a note a service
    // worker showed by itself): it is posted from there, as some servers speak of a note only to its poster.
    bool forEngine = false;
};

class Notifier {
  public:
    // The key names one delivered notification (unique within the run); the user info is the one delivered.
    using ActivationHandler =
        std::function<void(const std::string& key, const std::map<std::string, std::string>& userInfo)>;

    virtual ~Notifier() = default;
    virtual void setActivationHandler(ActivationHandler handler) = 0;
    // Never waits for the server: the notification is sent in the background and the call returns its key,
    // the identifier made unique when it was already in use.
    virtual std::string deliver(const DesktopNotification& notification) = 0;
    // Takes a delivered notification off the screen and forgets it; unknown keys are ignored.
    virtual void remove(const std::string& key) = 0;
    // Delivered ones not yet sent to the server, which a quit now would drop: held back to the server's pace.
    virtual std::size_t unsentCount() const = 0;
};

} // namespace tav
