#include "app/SettingsSaveWarning.hpp"

#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/Notifier.hpp"

namespace tav {

SettingsSaveWarning::SettingsSaveWarning(Notifier& notifier, Scheduler& scheduler)
    : notifier_(notifier), scheduler_(scheduler) {}

SettingsSaveWarning::~SettingsSaveWarning() { pending_.cancel(); }

void SettingsSaveWarning::defaultsNotSaved(const std::string& directory, const std::string& reason) {
    // Each save after the first fails the same way; one notice says it all.
    if (reported_) return;
    reported_ = true;
    pending_ = scheduler_.post([this, directory, reason] { tell(directory, reason); });
}

void SettingsSaveWarning::tell(const std::string& directory, const std::string& reason) {
    DesktopNotification notice;
    notice.identifier = "settingsNotSaved";
    notice.title = localized("Settings cannot be saved");
    notice.body = localized("Tavloren cannot write its settings, so changes made now are lost when it quits. "
                            "Make this folder writable:") +
                  "\n" + directory + "\n(" + reason + ")";
    notice.notShown = [directory](const std::string&) {
        log::warning("settings cannot be saved in " + directory + " and no notification server could say so");
    };
    notifier_.deliver(notice);
}

} // namespace tav
