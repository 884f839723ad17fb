/*
 * Gathers reports of settings trouble and shows each kind as one desktop notice a run. A report
 * only stores what failed and posts to the scheduler; the notice goes out later, from the loop.
 * Failed saves and the login item go through tellOnce with their text already written, while
 * unread and unused documents collect in shared members until tellNotUsed puts them into a single
 * text. When a notice cannot be shown, the log gets its title and place instead.
 */
#include "app/SettingsSaveWarning.hpp"

#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/Notifier.hpp"
#include "platform/UserDefaults.hpp"

namespace tav {

SettingsSaveWarning::SettingsSaveWarning(Notifier& notifier, Scheduler& scheduler)
    : notifier_(notifier),
      scheduler_(scheduler) {}

// The posted callbacks capture this, so any still waiting must be cancelled before the members
// they use are gone.
SettingsSaveWarning::~SettingsSaveWarning() {
    for (Once* once : {&notSaved_, &notUsed_, &loginItem_})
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

namespace {

// Reasons are compared as whole text, so a reporter must pass these constants unchanged; any other
// wording gets the advice to make the file readable.
bool notAFileInPlace(const std::string& reason) {
    return reason == kFolderInPlace || reason == kNotAFileInPlace || reason == kLinkToNothingInPlace;
}

// Something other than a file in the file's place cannot be made readable: the user is told what is there.
std::string notReadBody(const std::string& path, const std::string& reason) {
    std::string body;
    if (notAFileInPlace(reason))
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
    return body + "\n" + path + "\n(" + reason + ")";
}

// The same three cases as in notReadBody, shortened for the list in tellNotUsed. Keep the two in
// step, or the advice for a file would depend on how many others failed with it.
std::string remedy(const std::string& reason) {
    if (notAFileInPlace(reason)) return localized("Put the file back in its place.");
    if (reason == kTooLargeInPlace) return localized("Put the right file in its place.");
    return localized("Make the file readable.");
}

} // namespace

void SettingsSaveWarning::documentNotRead(const std::string& path, const std::string& reason) {
    // A path reported again is listed once, with the reason given first.
    for (const auto& [known, why] : unreadable_)
        if (known == path) return;
    unreadable_.emplace_back(path, reason);
    tellNotUsedSoon();
}

void SettingsSaveWarning::loginItemNotChanged(const std::string& path, const std::string& reason) {
    // Trying again fails the same way until the user mends the folder.
    tellOnce(loginItem_, "loginItemNotChanged", localized("Start at Login cannot be changed"),
             localized("Tavloren cannot change the file that starts it at login, so the setting stays as it "
                       "was. Make this file and its folder writable:") +
                 "\n" + path + "\n(" + reason + ")",
             path);
}

void SettingsSaveWarning::documentsNotUsed(const std::vector<std::string>& copies,
                                           const std::vector<std::string>& keptPrivate,
                                           const std::vector<std::string>& keptWithoutPads) {
    // Three empty lists must not post: with nothing else stored, tellNotUsed would take the case
    // for unread documents and show a list without entries.
    if (copies.empty() && keptPrivate.empty() && keptWithoutPads.empty()) return;
    copies_.insert(copies_.end(), copies.begin(), copies.end());
    // Only the numbers are kept, as the notice says how many workspaces are affected and not
    // which.
    keptPrivate_ += keptPrivate.size();
    keptWithoutPads_ += keptWithoutPads.size();
    tellNotUsedSoon();
}

// Reports that come while a post is waiting join it through the shared lists. One that comes after
// the notice was told is still stored but shows nothing more this run.
void SettingsSaveWarning::tellNotUsedSoon() {
    // The documents are read one after another while the program is made, and what the load made of them is
    // known after: the notice, told from the loop, names all of it.
    if (notUsed_.reported || notUsed_.pending.isPending()) return;
    notUsed_.pending = scheduler_.post([this] { tellNotUsed(); });
}

void SettingsSaveWarning::tellNotUsed() {
    // Set when the text is written, not when it is posted as in tellOnce, because until now
    // further reports could still add to it.
    notUsed_.reported = true;
    // Decides title, identifier and opening text. A single unread file with nothing else gets the
    // full explanation from notReadBody; one unread file and two copies make the longer notice,
    // which names all three.
    const bool onlyNotRead = copies_.empty() && keptPrivate_ == 0 && keptWithoutPads_ == 0;
    if (onlyNotRead && unreadable_.size() == 1) {
        const auto& [only, why] = unreadable_.front();
        tell(notice("settingsNotRead", localized("Settings cannot be read"), notReadBody(only, why)), only);
        return;
    }
    std::string body;
    if (onlyNotRead) {
        body = localized("Tavloren cannot read these files of its settings. It runs on the defaults for them and "
                         "leaves them as they are, so changes to those settings are not kept. Mend each as said "
                         "and start Tavloren again:");
    } else {
        body = localized("Tavloren could not use some files of its settings as they were and starts without what "
                         "it could not read in them.");
        if (!copies_.empty()) body += " " + localized("Copies of them are kept here:");
        for (const auto& file : copies_)
            body += "\n" + file;
        if (!unreadable_.empty())
            body += "\n" + localized("These cannot be read; Tavloren leaves them as they are, so changes to those "
                                     "settings are not kept. Mend each as said and start Tavloren again:");
    }
    // Gathers the bare paths for the log line, unread files first and then copies, parted by
    // commas; the reasons go into the body only.
    std::string places;
    for (const auto& [file, why] : unreadable_) {
        body += "\n" + file + "\n(" + why + ") " + remedy(why);
        places += (places.empty() ? "" : ", ") + file;
    }
    for (const auto& file : copies_)
        places += (places.empty() ? "" : ", ") + file;
    if (keptPrivate_ > 0)
        body += "\n" +
                localized("The workspaces whose settings were lost start private, each keeping its website "
                          "data apart until you turn private mode off in its settings.") +
                " (" + std::to_string(keptPrivate_) + ")";
    if (keptWithoutPads_ > 0)
        body += "\n" +
                localized("The workspaces whose pads were lost are out of the sidebar; Tavloren keeps their settings "
                          "and website data, sign-ins included. To get them back, mend the copy of \"padInfos\" "
                          "and put it in place of that file while Tavloren is not running.") +
                " (" + std::to_string(keptWithoutPads_) + ")";
    // Lost workspace settings or pads may be reported as counts without any file. The list of
    // places is then empty, and the log line names "workspaceInfos" instead.
    if (onlyNotRead)
        tell(notice("settingsNotRead", localized("Settings cannot be read"), body), places);
    else
        tell(notice("settingsNotUsed", localized("Settings could not be used"), body),
             places.empty() ? "workspaceInfos" : places);
}

// The flag is set before the post, so a failure repeated while the notice waits is dropped too,
// and the text of the first one is what the user sees. The notice and place are captured as copies
// because the caller's strings may be gone when the loop runs the callback.
void SettingsSaveWarning::tellOnce(Once& once, const std::string& identifier, const std::string& title,
                                   const std::string& body, const std::string& place) {
    if (once.reported) return;
    once.reported = true;
    once.pending = scheduler_.post([this, told = notice(identifier, title, body), place] { tell(told, place); });
}

DesktopNotification SettingsSaveWarning::notice(const std::string& identifier, const std::string& title,
                                                const std::string& body) {
    DesktopNotification notice;
    notice.identifier = identifier;
    notice.title = title;
    notice.body = body;
    return notice;
}

void SettingsSaveWarning::tell(DesktopNotification notice, const std::string& place) {
    // Set before delivery, so the notifier has it when showing fails. It captures copies and not
    // this, and therefore does not need this object to be alive when it is called.
    notice.notShown = [title = notice.title, place](const std::string&) {
        log::warning(title + " (" + place + ") and no notification server could say so");
    };
    notifier_.deliver(notice);
}

} // namespace tav
