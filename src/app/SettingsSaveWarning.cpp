#include "app/SettingsSaveWarning.hpp"

#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/Notifier.hpp"
#include "platform/UserDefaults.hpp"

namespace tav {

SettingsSaveWarning::SettingsSaveWarning(Notifier& notifier, Scheduler& scheduler)
    : notifier_(notifier), scheduler_(scheduler) {}

SettingsSaveWarning::~SettingsSaveWarning() {
    for (Once* once : {&notSaved_, &notRead_, &loginItem_, &keptPrivate_, &keptCopies_})
        once->pending.cancel();
}

void SettingsSaveWarning::defaultsNotSaved(const std::string& directory, const std::string& reason) {
    // Each save after the first fails the same way; one notice says it all.
    tellOnce(notSaved_, "settingsNotSaved", localized("Settings cannot be saved"),
             localized("Tavloren cannot write its settings, so changes made now are lost when it quits. "
                       "Make this folder writable:") +
                 "\n" + directory + "\n(" + reason + ")",
             directory);
}

void SettingsSaveWarning::documentNotRead(const std::string& path, const std::string& reason) {
    // Something other than a file in the file's place cannot be made readable: the user is told what is there.
    const bool notAFile = reason == kFolderInPlace || reason == kNotAFileInPlace || reason == kLinkToNothingInPlace;
    std::string body;
    if (notAFile)
        body = localized("Where Tavloren keeps this file of its settings, something that is not a file stands. "
                         "Tavloren runs on the defaults and leaves it as it is, so changes to those settings are "
                         "not kept. Put the file back in its place and start Tavloren again:");
    else if (reason == kTooLargeInPlace)
        body = localized("This file of Tavloren's settings is far larger than any Tavloren writes, so it is not "
                         "read. Tavloren runs on the defaults and leaves the file as it is, so changes to those "
                         "settings are not kept. Put the right file in its place and start Tavloren again:");
    else
        body = localized("Tavloren cannot read this file of its settings. It runs on the defaults and leaves the "
                         "file as it is, so changes to those settings are not kept. Make the file readable and "
                         "start Tavloren again:");
    tellOnce(notRead_, "settingsNotRead", localized("Settings cannot be read"),
             body + "\n" + path + "\n(" + reason + ")", path);
}

void SettingsSaveWarning::loginItemNotChanged(const std::string& path, const std::string& reason) {
    // Trying again fails the same way until the user mends the folder.
    tellOnce(loginItem_, "loginItemNotChanged", localized("Start at Login cannot be changed"),
             localized("Tavloren cannot change the file that starts it at login, so the setting stays as it "
                       "was. Make this file and its folder writable:") +
                 "\n" + path + "\n(" + reason + ")",
             path);
}

void SettingsSaveWarning::documentsKeptAsCopies(const std::vector<std::string>& files) {
    if (files.empty()) return;
    std::string list;
    for (const auto& file : files)
        list += "\n" + file;
    tellOnce(keptCopies_, "settingsKeptAsCopies", localized("Settings could not be used"),
             localized("Tavloren could not use some files of its settings as they were and starts without what "
                       "they held. Copies of them are kept here:") +
                 list,
             files.front());
}

void SettingsSaveWarning::workspacesKeptPrivate(const std::vector<std::string>& workspaceIDs) {
    if (workspaceIDs.empty()) return;
    tellOnce(keptPrivate_, "workspacesKeptPrivate", localized("Private workspaces stay private"),
             localized("Tavloren could not use the settings of its workspaces. Workspaces that keep their "
                       "website data apart still do, until you turn private mode off in their settings.") +
                 " (" + std::to_string(workspaceIDs.size()) + ")",
             "workspaceInfos");
}

void SettingsSaveWarning::tellOnce(Once& once, const std::string& identifier, const std::string& title,
                                   const std::string& body, const std::string& place) {
    if (once.reported) return;
    once.reported = true;
    DesktopNotification notice;
    notice.identifier = identifier;
    notice.title = title;
    notice.body = body;
    once.pending = scheduler_.post([this, notice, place] { tell(notice, place); });
}

void SettingsSaveWarning::tell(DesktopNotification notice, const std::string& place) {
    notice.notShown = [title = notice.title, place](const std::string&) {
        log::warning(title + " (" + place + ") and no notification server could say so");
    };
    notifier_.deliver(notice);
}

} // namespace tav
