// The update controller over a hand-answered checker and recording alerts and browser, with a hand-driven
// clock; and once over the real libsoup checker against a loopback feed.
#include "app/AppUpdateController.hpp"
#include "platform/SoupUpdateChecker.hpp"
#include "support/FakeScheduler.hpp"
#include "support/LogCapture.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "ui/AlertPresenter.hpp"
#include "web/engine/WebPadServices.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct FakeChecker final : UpdateChecker {
    explicit FakeChecker(std::vector<Done>& calls) : calls_(calls) {}
    void checkNow(Done done) override { calls_.push_back(std::move(done)); }
    std::vector<Done>& calls_;
};

struct FakeAlerts final : AlertPresenter {
    void show(const Alert& alert, Answered answered) override {
        shown.push_back(alert);
        answers.push_back(std::move(answered));
    }
    void answer(int button) {
        auto answered = answers.back();
        if (answered) answered(button);
    }
    std::vector<Alert> shown;
    std::vector<Answered> answers;
};

struct FakeOpener final : ExternalOpener {
    void open(const std::string& uri, bool byUserClick) override {
        opened.push_back(uri + (byUserClick ? " click" : ""));
    }
    std::vector<std::string> opened;
};

const AvailableUpdate kUpdate{"2.0", "https://updates.example/releases/2.0"};

class UpdateControllerTest : public testing::Test {
  protected:
    std::unique_ptr<AppUpdateController> make(std::string base, std::string version = "1234") {
        return std::make_unique<AppUpdateController>(
            AppUpdateController::Parts{scheduler, alerts, opener,
                                       [this](const std::string& feed) {
                                           feeds.push_back(feed);
                                           return std::make_unique<FakeChecker>(checks);
                                       }},
            std::move(base), std::move(version));
    }

    FakeScheduler scheduler;
    FakeAlerts alerts;
    FakeOpener opener;
    std::vector<std::string> feeds;
    std::vector<UpdateChecker::Done> checks;
};

TEST_F(UpdateControllerTest, WithoutABaseAddressThereIsNoUpdaterAndNoRequest) {
    auto updates = make("");
    updates->setup();
    updates->startChecking();
    updates->checkNow();
    scheduler.advance(3 * AppUpdateController::kCheckIntervalSeconds);
    EXPECT_FALSE(updates->hasUpdater());
    EXPECT_THAT(feeds, IsEmpty());
    EXPECT_THAT(checks, IsEmpty());
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(UpdateControllerTest, ChecksTheRunningVersionsFeedAtStartThenEveryFourHours) {
    auto updates = make("https://updates.example/");
    updates->setup();
    EXPECT_THAT(feeds, ElementsAre("https://updates.example/release/1234.json"));
    EXPECT_THAT(checks, IsEmpty()) << "setup only builds the request";

    updates->startChecking();
    EXPECT_EQ(checks.size(), 1u);
    scheduler.advance(AppUpdateController::kCheckIntervalSeconds - 1);
    EXPECT_EQ(checks.size(), 1u);
    scheduler.advance(1);
    EXPECT_EQ(checks.size(), 2u);
    scheduler.advance(AppUpdateController::kCheckIntervalSeconds);
    EXPECT_EQ(checks.size(), 3u);
}

TEST_F(UpdateControllerTest, AFoundUpdateIsOfferedOnceAndInstallOpensItsPage) {
    auto updates = make("https://updates.example");
    updates->setup();
    updates->startChecking();
    checks.back()({.update = kUpdate});
    EXPECT_TRUE(updates->hasUpdate());
    EXPECT_THAT(alerts.shown, IsEmpty()) << "the alert comes on the next turn of the loop";
    scheduler.advance(0);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "Update");
    EXPECT_EQ(alerts.shown[0].informative, "New version available!");
    EXPECT_THAT(alerts.shown[0].buttons, ElementsAre("Install Now", "Cancel"));

    // Found again while the alert is still open: no second alert on top.
    updates->checkNow();
    checks.back()({.update = kUpdate});
    scheduler.advance(0);
    EXPECT_EQ(alerts.shown.size(), 1u);

    alerts.answer(0);
    EXPECT_THAT(opener.opened, ElementsAre("https://updates.example/releases/2.0"));
    EXPECT_FALSE(updates->updatePopupDisabled());
}

TEST_F(UpdateControllerTest, AfterCancelAnotherFoundUpdateShowsNoAlertButTheMenuStillInstalls) {
    auto updates = make("https://updates.example");
    updates->setup();
    updates->startChecking();
    checks.back()({.update = kUpdate});
    scheduler.advance(0);
    alerts.answer(1);
    EXPECT_TRUE(updates->updatePopupDisabled());

    scheduler.advance(AppUpdateController::kCheckIntervalSeconds);
    checks.back()({.update = kUpdate});
    scheduler.advance(0);
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(updates->hasUpdate());
    EXPECT_THAT(opener.opened, IsEmpty());

    updates->installUpdate();
    EXPECT_THAT(opener.opened, ElementsAre("https://updates.example/releases/2.0"));
}

TEST_F(UpdateControllerTest, InstallWithoutAnUpdateAndANoUpdateAnswerDoNothing) {
    auto updates = make("https://updates.example");
    updates->setup();
    updates->startChecking();
    checks.back()({});
    scheduler.advance(0);
    updates->installUpdate();
    EXPECT_FALSE(updates->hasUpdate());
    EXPECT_THAT(alerts.shown, IsEmpty());
    EXPECT_THAT(opener.opened, IsEmpty());
}

TEST_F(UpdateControllerTest, AFailedCheckWritesOneLogLineAndChangesNothing) {
    LogCapture log;
    auto updates = make("https://updates.example");
    updates->setup();
    updates->startChecking();
    checks.back()({.error = "Could not connect"});
    scheduler.advance(0);
    EXPECT_TRUE(log.contains("Error checkForUpdate: Could not connect"));
    EXPECT_FALSE(updates->hasUpdate());
    EXPECT_THAT(alerts.shown, IsEmpty());
}

TEST_F(UpdateControllerTest, AnUnusableBaseAddressIsLoggedWithoutItsTokens) {
    LogCapture log;
    auto updates = make("ftp://me:pw@updates.example/feed?token=s3cret#key=s3cret");
    updates->setup();
    EXPECT_FALSE(updates->hasUpdater());
    EXPECT_TRUE(log.contains("The service base address is not an http(s) address: ftp://updates.example/feed"));
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

struct RefusedBase {
    const char* name;
    std::string base;
    std::string version;
    std::string line;
};

void PrintTo(const RefusedBase& c, std::ostream* out) { *out << c.name; }

class RefusedBaseAddress : public UpdateControllerTest, public testing::WithParamInterface<RefusedBase> {};

TEST_P(RefusedBaseAddress, IsLoggedWithItsOwnReason) {
    LogCapture log;
    auto updates = make(GetParam().base, GetParam().version);
    updates->setup();
    EXPECT_FALSE(updates->hasUpdater());
    EXPECT_THAT(log.lines(), ElementsAre(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedBaseAddress,
    testing::Values(RefusedBase{"UserInformation", "https://updates.example@evil.example/feed", "1234",
                                "The service base address carries user information: https://evil.example/feed"},
                    RefusedBase{"UserAndPassword", "https://me:s3cret@updates.example", "1234",
                                "The service base address carries user information: https://updates.example"},
                    RefusedBase{"NotAnAddress", "updates.example", "1234",
                                "The service base address is not an http(s) address: updates.example"},
                    RefusedBase{"ASpace", "https://updates.example/a b", "1234",
                                "The service base address holds a space, a control or a non-ASCII character: "
                                "https://updates.example/a%20b"},
                    RefusedBase{"VersionWithAPath", "https://updates.example", "../1",
                                "The running version is not a plain dotted number: ../1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateControllerTest, ReleaseNotesNameTheRunningVersion) {
    auto updates = make("", "1234");
    updates->showReleaseNotes();
    EXPECT_THAT(alerts.shown, IsEmpty()) << "queued on the main loop";
    scheduler.advance(0);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "Thank you for updating Tavloren 1234!");
    EXPECT_EQ(alerts.shown[0].informative,
              "- Fixed: User agent not properly set when opening a new pad\n- Improved: Optimizations for macOS 26");
    EXPECT_THAT(alerts.shown[0].buttons, ElementsAre("OK"));
}

TEST_F(UpdateControllerTest, AMissingVersionUsesTheDefaultInTheFeed) {
    auto updates = make("https://updates.example", "");
    updates->setup();
    EXPECT_THAT(feeds, ElementsAre("https://updates.example/release/1.0.0.json"));
}

// The real checker against a feed on 127.0.0.1.
class LoopbackUpdateTest : public testing::Test {
  protected:
    std::unique_ptr<AppUpdateController> make(const std::string& base) {
        auto updates = std::make_unique<AppUpdateController>(
            AppUpdateController::Parts{
                MainLoopScheduler::shared(), alerts, opener,
                [](const std::string& feed) { return std::make_unique<SoupUpdateChecker>(feed, "1.0.0"); }},
            base, "1.0.0");
        updates->setup();
        return updates;
    }

    LoopbackServer server;
    FakeAlerts alerts;
    FakeOpener opener;
};

TEST_F(LoopbackUpdateTest, AnUpdateFoundShowsOneAlertAndAfterCancelTheNextShowsNone) {
    server.serve("/release/1.0.0.json", LoopbackServer::Response{.contentType = "application/json",
                                                                 .body = R"({"version":"1.1","url":"https://x/1.1"})"});
    auto updates = make(server.url("/"));
    updates->startChecking();
    ASSERT_TRUE(runUntil([&] { return !alerts.shown.empty(); }, 10));
    runFor(0.2);
    EXPECT_EQ(alerts.shown.size(), 1u);
    alerts.answer(1);

    updates->checkNow();
    ASSERT_TRUE(runUntil([&] { return server.hits("/release/1.0.0.json") == 2; }, 10));
    runFor(0.2);
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(updates->hasUpdate());
}

TEST_F(LoopbackUpdateTest, AnErrorStatusAndATransportFailureEachWriteOneLogLine) {
    LogCapture log;
    server.serve("/release/1.0.0.json", LoopbackServer::Response{.status = 404});
    auto updates = make(server.url("/"));
    updates->checkNow();
    ASSERT_TRUE(runUntil([&] { return log.contains("Error checkForUpdate: HTTP 404"); }, 10));

    int port = 0;
    {
        LoopbackServer closed;
        port = closed.port();
    }
    auto unreachable = make("http://127.0.0.1:" + std::to_string(port));
    unreachable->checkNow();
    auto failures = [&] {
        int count = 0;
        for (const auto& line : log.lines())
            count += line.starts_with("Error checkForUpdate: ");
        return count;
    };
    ASSERT_TRUE(runUntil([&] { return failures() == 2; }, 10));
    runFor(0.2);
    EXPECT_EQ(failures(), 2);
    EXPECT_THAT(alerts.shown, IsEmpty());
}

} // namespace
