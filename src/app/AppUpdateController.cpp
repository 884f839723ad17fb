/*
 * Finds newer releases and offers them to the user. setup must come first, because it makes the
 * checker without which startChecking and checkNow do nothing. A found release goes from the
 * check's callback to handleUpdate, then to the alert, whose first button opens the release page.
 * Callbacks that use this object carry a watch on alive_ and return once it has ended, so late
 * timers, results and button presses do nothing.
 */
#include "app/AppUpdateController.hpp"

#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/PrintableText.hpp"
#include "platform/UpdateFeed.hpp"
#include "ui/AlertPresenter.hpp"
#include "web/engine/WebPadServices.hpp"

namespace tav {

AppUpdateController::AppUpdateController(Parts parts, std::string serviceBaseURL, std::string bundleVersion)
    : parts_(std::move(parts)),
      serviceBaseURL_(std::move(serviceBaseURL)),
      bundleVersion_(bundleVersion.empty() ? UpdateFeed::kDefaultVersion : std::move(bundleVersion)) {}

AppUpdateController::~AppUpdateController() { nextCheck_.cancel(); }

void AppUpdateController::setup() {
    feedAddress_ = UpdateFeed::address(serviceBaseURL_, bundleVersion_);
    if (!feedAddress_) {
        // An empty base address simply means no updates, so it is not logged. Otherwise the
        // address is examined first, and if nothing is wrong with it the version is reported.
        if (serviceBaseURL_.empty()) return;
        if (const auto why = UpdateFeed::refusal(serviceBaseURL_))
            log::warning("The service base address " + *why + ": " + log::address(serviceBaseURL_));
        else
            log::warning("The running version is not a plain dotted number: " + printable::escaped(bundleVersion_));
        return;
    }
    checker_ = parts_.makeChecker(*feedAddress_);
}

void AppUpdateController::startChecking() {
    if (!checker_) return;
    scheduleNextCheck();
    checkNow();
}

// Each timer arms its successor before it checks, so the chain continues whatever the check does.
// Cancelling first keeps a single chain when startChecking is called twice.
void AppUpdateController::scheduleNextCheck() {
    nextCheck_.cancel();
    nextCheck_ = parts_.scheduler.schedule(kCheckIntervalSeconds, [this, alive = alive_.watch()] {
        if (!alive.ended()) {
            scheduleNextCheck();
            checkNow();
        }
    });
}

void AppUpdateController::checkNow() {
    if (!checker_) return;
    checker_->checkNow([this, alive = alive_.watch()](const UpdateCheckResult& result) {
        if (alive.ended()) return;
        if (result.error) return logUpdateCheckError(result.error);
        handleUpdate(result.update);
    });
}

void AppUpdateController::handleUpdate(const std::optional<AvailableUpdate>& update) {
    // A check that finds nothing leaves an earlier find in place, so the menu can still offer it.
    if (!update) return;
    // Stored before the pop-up test: after Cancel the alerts stop, but hasUpdate and installUpdate
    // still work with the newest find.
    update_ = update;
    if (updatePopupDisabled_) return;
    // Posting lets the checker's callback return before the alert is opened.
    parts_.scheduler.post([this, alive = alive_.watch()] {
        if (!alive.ended()) showUpdateAlert();
    });
}

void AppUpdateController::showUpdateAlert() {
    // One alert at a time: a check that finds the update again while it is open adds none.
    if (alertOpen_) return;
    alertOpen_ = true;
    parts_.alerts.show(Alert{"Update", "New version available!", {"Install Now", "Cancel"}},
                       [this, alive = alive_.watch()](int button) {
                           if (alive.ended()) return;
                           alertOpen_ = false;
                           // Button 0 is the first label, Install Now. Any other answer silences
                           // the alert for as long as this object lives, since the flag is not
                           // stored or reset.
                           if (button == 0)
                               installUpdate();
                           else
                               updatePopupDisabled_ = true;
                       });
}

void AppUpdateController::showReleaseNotes() {
    parts_.scheduler.post([this, alive = alive_.watch()] {
        if (alive.ended()) return;
        parts_.alerts.show(Alert{localized("Thank you for updating Tavloren ") + bundleVersion_ + "!",
                                 "- Fixed: User agent not properly set when opening a new pad\n"
                                 "- Improved: Optimizations for macOS 26",
                                 {"OK"}},
                           nullptr);
    });
}

void AppUpdateController::installUpdate() {
    if (!update_) return;
    // The feed is outside input: only an http(s) page ever reaches the browser.
    parts_.opener.open(update_->releasePageURL, false);
}

void AppUpdateController::logUpdateCheckError(const std::optional<std::string>& error) {
    if (error) log::warning("Error checkForUpdate: " + *error);
}

} // namespace tav
