#include "app/SettingsSaveWarning.hpp"

#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/Notifier.hpp"
#include "platform/UserDefaults.hpp"

namespace tav {

SettingsSaveWarning::SettingsSaveWarning(Notifier& notifier, Scheduler& scheduler)
    : notifier_(notifier), scheduler_(scheduler) {}

SettingsSaveWarning::~SettingsSaveWarning() {
    pending_.cancel();
    readPending_.cancel();
    loginPending_.cancel();
    privatePending_.cancel();
}

void SettingsSaveWarning::defaultsNotSaved(const std::string& directory, const std::string& reason) {
    // Each save after the first fails the same way; one notice says it all.
    if (reported_) return;
    reported_ = true;
    DesktopNotification notice;
    notice.identifier = "settingsNotSaved";
    notice.title = localized("Settings cannot be saved");
    notice.body = localized("Tavloren cannot write its settings, so changes made now are lost when it quits. "
                            "Make this folder writable:") +
                  "\n" + directory + "\n(" + reason + ")";
    pending_ = scheduler_.post([this, notice, directory] { tell(notice, directory); });
}

void SettingsSaveWarning::documentNotRead(const std::string& path, const std::string& reason) {
    if (readReported_) return;
    readReported_ = true;
    DesktopNotification notice;
    notice.identifier = "settingsNotRead";
    notice.title = localized("Settings cannot be read");
    // Something other than a file in the file's place cannot be made readable: the user is told what is there.
    const bool notAFile = reason == kFolderInPlace || reason == kNotAFileInPlace;
    notice.body = (notAFile ? localized("Where Tavloren keeps this file of its settings, something that is not a file "
                                        "stands. Tavloren runs on the defaults and leaves it as it is, so changes "
                                        "to those settings are not kept. Put the file back in its place and start "
                                        "Tavloren again:")
                            : localized("Tavloren cannot read this file of its settings. It runs on the defaults and "
                                        "leaves the file as it is, so changes to those settings are not kept. Make "
                                        "the file readable and start Tavloren again:")) +
                  "\n" + path + "\n(" + reason + ")";
    readPending_ = scheduler_.post([this, notice, path] { tell(notice, path); });
}

void SettingsSaveWarning::loginItemNotChanged(const std::string& path, const std::string& reason) {
    // Trying again fails the same way until the user mends the folder.
    if (loginReported_) return;
    loginReported_ = true;
    DesktopNotification notice;
    notice.identifier = "loginItemNotChanged";
    notice.title = localized("Start at Login cannot be changed");
    notice.body = localized("Tavloren cannot change the file that starts it at login, so the setting stays as it "
                            "was. Make this file and its folder writable:") +
                  "\n" + path + "\n(" + reason + ")";
    loginPending_ = scheduler_.post([this, notice, path] { tell(notice, path); });
}

void SettingsSaveWarning::workspacesKeptPrivate(const std::vector<std::string>& workspaceIDs) {
    if (workspaceIDs.empty() || privateReported_) return;
    privateReported_ = true;
    DesktopNotification notice;
    notice.identifier = "workspacesKeptPrivate";
    notice.title = localized("Private workspaces stay private");
    notice.body = localized("Tavloren could not use the settings of its workspaces. Workspaces that keep their "
                            "website data apart still do, until you turn private mode off in their settings.") +
                  " (" + std::to_string(workspaceIDs.size()) + ")";
    privatePending_ = scheduler_.post([this, notice] { tell(notice, "workspaceInfos"); });
}

void SettingsSaveWarning::tell(DesktopNotification notice, const std::string& place) {
    notice.notShown = [title = notice.title, place](const std::string&) {
        log::warning(title + " (" + place + ") and no notification server could say so");
    };
    notifier_.deliver(notice);
}

} // namespace tav
