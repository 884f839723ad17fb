#pragma once
// The program's update checks: the feed of the running version is asked at start, every four hours and after
// each wake; a newer release is offered in an alert and by the menu, and installing it opens its page in the
// browser. Nothing is downloaded or run. Without a service base address there is no updater and no request.
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"
#include "platform/UpdateChecker.hpp"
#include "ui/menus/UpdateOffer.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tav {

class AlertPresenter;
class ExternalOpener;

class AppUpdateController final : public UpdateOffer {
  public:
    static constexpr double kCheckIntervalSeconds = 14400;

    // Makes the updater for a feed address.
    using CheckerFactory = std::function<std::unique_ptr<UpdateChecker>(const std::string& feedAddress)>;

    struct Parts {
        Scheduler& scheduler;
        AlertPresenter& alerts;
        ExternalOpener& opener;
        CheckerFactory makeChecker;
    };

    // The base address of the maker's web service (may be empty) and the running build's version (empty
    // counts as "1.0.0").
    AppUpdateController(Parts parts, std::string serviceBaseURL, std::string bundleVersion);
    ~AppUpdateController() override;
    AppUpdateController(const AppUpdateController&) = delete;
    AppUpdateController& operator=(const AppUpdateController&) = delete;

    // Builds the feed request and the updater; none without a usable base address.
    void setup();
    // Checks once now and then every four hours; does nothing without an updater.
    void startChecking();
    // One check outside the schedule, as after a wake.
    void checkNow();

    void handleUpdate(const std::optional<AvailableUpdate>& update);
    void showUpdateAlert();
    void showReleaseNotes() override;
    // Opens the found release's page; nothing while no update is known.
    void installUpdate() override;
    static void logUpdateCheckError(const std::optional<std::string>& error);

    const std::string& bundleVersion() const { return bundleVersion_; }
    const std::optional<std::string>& feedAddress() const { return feedAddress_; }
    bool hasUpdater() const { return checker_ != nullptr; }
    bool hasUpdate() const override { return update_.has_value(); }
    bool updatePopupDisabled() const { return updatePopupDisabled_; }

  private:
    void scheduleNextCheck();

    Parts parts_;
    std::string serviceBaseURL_;
    std::string bundleVersion_;
    std::optional<std::string> feedAddress_;
    std::unique_ptr<UpdateChecker> checker_;
    std::optional<AvailableUpdate> update_;
    bool updatePopupDisabled_ = false;
    bool alertOpen_ = false;
    TimerHandle nextCheck_;
    // Callbacks watch it.
    LifeToken alive_;
};

} // namespace tav
