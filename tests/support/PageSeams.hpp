#pragma once
// The page-request and notification side of a web pad's environment, for web tests that look elsewhere:
// every location, camera and device request is refused without a prompt, the pages' notes are kept, and the
// location bridge stands on a service the user turned down.
#include "platform/LocationSource.hpp"
#include "platform/OutsideClickPause.hpp"
#include "platform/Scheduler.hpp"
#include "web/engine/WebNotificationHost.hpp"
#include "web/notifications/WorkerNotes.hpp"
#include "web/permissions/EngineGeolocation.hpp"
#include "web/permissions/Geolocator.hpp"
#include "web/permissions/PagePermissions.hpp"

#include <vector>

namespace tav::test {

class RefusingPermissionHost final : public PagePermissionHost,
                                     public WorkspaceSlides,
                                     public PermissionPrompt,
                                     public OutsideClickPause {
  public:
    bool isFocusedWorkspace(const std::string&) const override { return true; }
    bool padsSlidOut() const override { return false; }
    void showWorkspace(const std::string&) override {}
    void slideInCurrentWorkspace() override {}
    void slideOut() override {}
    void askLocationPermission(const std::string&, const std::string&, const std::string&, Reply reply) override {
        reply(false);
    }
    void askMediaPermission(const std::string&, const std::string&, const std::string&, Reply reply) override {
        reply(false);
    }
    void pause(double) override {}
    void resume(double) override {}
    void restart() override {}
};

class KeptNotes final : public WebNotificationHost {
  public:
    std::vector<NotificationInfo> received;
    void receiveWebNotification(const NotificationInfo& note) override { received.push_back(note); }
    void receiveWorkerNotification(const NotificationInfo& note, WorkerNoteReply) override { received.push_back(note); }
};

class DeniedLocation final : public LocationSource {
  public:
    void setDelegate(Delegate*) override {}
    Authorization authorizationStatus() const override { return Authorization::denied; }
    void startUpdatingLocation() override {}
    void stopUpdatingLocation() override {}
    std::optional<Location> location() const override { return std::nullopt; }
    void setBestForNavigation() override {}
};

// The bridge a pad's environment needs, on a location service that never gives a position.
struct DeniedGeolocation {
    explicit DeniedGeolocation(OutsideClickPause& pause) : geolocator(source, pause) {}

    DeniedLocation source;
    Geolocator geolocator;
    EngineGeolocation engine{geolocator, MainLoopScheduler::shared()};
};

struct TestPageSeams {
    explicit TestPageSeams(WebRecords& records)
        : permissions(records, host, host, host, host, MainLoopScheduler::shared()) {}

    RefusingPermissionHost host;
    PagePermissions permissions;
    KeptNotes notes;
    DeniedGeolocation location{host};
    EngineGeolocation& geolocation = location.engine;
    WorkerNotes workerNotes{MainLoopScheduler::shared()};
};

} // namespace tav::test
