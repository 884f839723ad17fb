#pragma once
// The page-request and notification side of a web pad's environment, for web tests that look elsewhere:
// every location, camera and device request is refused without a prompt, and the pages' notes are kept.
#include "platform/OutsideClickPause.hpp"
#include "platform/Scheduler.hpp"
#include "web/notifications/WebNotificationHost.hpp"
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
};

struct TestPageSeams {
    explicit TestPageSeams(WebRecords& records)
        : permissions(records, host, host, host, host, MainLoopScheduler::shared()) {}

    RefusingPermissionHost host;
    PagePermissions permissions;
    KeptNotes notes;
};

} // namespace tav::test
