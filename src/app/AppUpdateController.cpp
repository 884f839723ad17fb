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
      bundleVersion_(bundleVersion.empty() ? UpdateFeed::kDefaultVersion : std::move(bundleVersion)),
      self_(std::make_shared<AppUpdateController*>(this)) {}

AppUpdateController::~AppUpdateController() { nextCheck_.cancel(); }

void AppUpdateController::setup() {
    feedAddress_ = UpdateFeed::address(serviceBaseURL_, bundleVersion_);
    if (!feedAddress_) {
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

void AppUpdateController::scheduleNextCheck() {
    std::weak_ptr<AppUpdateController*> weak = self_;
    nextCheck_.cancel();
    nextCheck_ = parts_.scheduler.schedule(kCheckIntervalSeconds, [weak] {
        if (auto self = weak.lock()) {
            (*self)->scheduleNextCheck();
            (*self)->checkNow();
        }
    });
}

void AppUpdateController::checkNow() {
    if (!checker_) return;
    std::weak_ptr<AppUpdateController*> weak = self_;
    checker_->checkNow([weak](const UpdateCheckResult& result) {
        auto self = weak.lock();
        if (!self) return;
        if (result.error) return logUpdateCheckError(result.error);
        (*self)->handleUpdate(result.update);
    });
}

void AppUpdateController::handleUpdate(const std::optional<AvailableUpdate>& update) {
    if (!update) return;
    update_ = update;
    if (updatePopupDisabled_) return;
    std::weak_ptr<AppUpdateController*> weak = self_;
    parts_.scheduler.post([weak] {
        if (auto self = weak.lock()) (*self)->showUpdateAlert();
    });
}

void AppUpdateController::showUpdateAlert() {
    // One alert at a time: a check that finds the update again while it is open adds none.
    if (alertOpen_) return;
    alertOpen_ = true;
    std::weak_ptr<AppUpdateController*> weak = self_;
    parts_.alerts.show(Alert{"Update", "New version available!", {"Install Now", "Cancel"}}, [weak](int button) {
        auto self = weak.lock();
        if (!self) return;
        (*self)->alertOpen_ = false;
        if (button == 0)
            (*self)->installUpdate();
        else
            (*self)->updatePopupDisabled_ = true;
    });
}

void AppUpdateController::showReleaseNotes() {
    std::weak_ptr<AppUpdateController*> weak = self_;
    parts_.scheduler.post([weak] {
        auto self = weak.lock();
        if (!self) return;
        (*self)->parts_.alerts.show(Alert{localized("Thank you for updating Tavloren ") + (*self)->bundleVersion_ + "!",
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
