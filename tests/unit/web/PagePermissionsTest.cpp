// Page permission decisions over in-memory records, a recording host and a hand-driven main loop.
#include "web/PagePermissions.hpp"
#include "support/FakeScheduler.hpp"
#include "support/FakeWebRecords.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;
using testing::IsEmpty;
using Kind = PagePermissions::Kind;

namespace {

struct RecordingHost final : PagePermissionHost {
    std::vector<std::string>& log;
    std::string focused = "A";
    bool slidOut = false;
    Reply pending;
    explicit RecordingHost(std::vector<std::string>& l) : log(l) {}
    bool isFocusedWorkspace(const std::string& w) const override { return w == focused; }
    bool padsSlidOut() const override { return slidOut; }
    void slideInCurrentWorkspace() override { log.push_back("slideIn"); }
    void pauseTransiencyMonitor(double s) override { log.push_back("pause " + std::to_string(int(s))); }
    void resumeTransiencyMonitor(double s) override { log.push_back("resume " + std::to_string(s)); }
    void askLocationPermission(const std::string& padID, const std::string& message, Reply reply) override {
        log.push_back("ask " + padID + " " + message);
        pending = std::move(reply);
    }
    void askMediaPermission(const std::string& padID, const std::string& message, Reply reply) override {
        log.push_back("ask " + padID + " " + message);
        pending = std::move(reply);
    }
};

struct PermissionsTest : testing::Test {
    std::vector<std::string> log;
    FakeWebRecords records;
    RecordingHost host{log};
    FakeScheduler scheduler;
    PagePermissions permissions{records, host, scheduler};
    std::shared_ptr<int> view = std::make_shared<int>(0);

    void SetUp() override {
        records.pads["main"] = WebPadInfo{"d", "A", true, ""};
        records.pads["sub"] = WebPadInfo{"d", "A", false, ""};
        records.pads["otherMain"] = WebPadInfo{"d", "B", true, ""};
        records.pads["noPrefs"] = WebPadInfo{"d", "Z", false, ""};
        records.workspaces["A"] = {};
        records.workspaces["B"] = {};
    }
    void decide(Kind kind, const std::string& padID) {
        permissions.decide(
            kind, padID, [this](bool yes) { log.push_back(yes ? "allow" : "deny"); }, view);
    }
    void runLoop() { scheduler.advance(0); }
};

struct Stored {
    const char* name;
    Kind kind;
    std::optional<bool> location, media;
    const char* answer;
};

class StoredAnswers : public PermissionsTest, public testing::WithParamInterface<Stored> {};

TEST_P(StoredAnswers, DecideWithoutAPrompt) {
    records.workspaces["A"].locationEnabled = GetParam().location;
    records.workspaces["A"].mediaEnabled = GetParam().media;
    decide(GetParam().kind, "sub");
    runLoop();
    EXPECT_THAT(log, ElementsAre(GetParam().answer));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredAnswers,
    testing::Values(Stored{"locationYes", Kind::location, true, std::nullopt, "allow"},
                    Stored{"locationNo", Kind::location, false, true, "deny"},
                    Stored{"mediaYes", Kind::media, false, true, "allow"},
                    Stored{"mediaNo", Kind::media, true, false, "deny"},
                    Stored{"screenWithMediaAllowed", Kind::screenOrDevices, std::nullopt, true, "allow"},
                    Stored{"screenNeverAsksAndRefuses", Kind::screenOrDevices, true, std::nullopt, "deny"},
                    Stored{"screenWithMediaBlocked", Kind::screenOrDevices, std::nullopt, false, "deny"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PermissionsTest, APadWithoutRecordOrPrefsIsRefusedAtOnce) {
    for (const char* pad : {"nowhere", "noPrefs"})
        for (Kind kind : {Kind::location, Kind::media, Kind::screenOrDevices})
            decide(kind, pad);
    EXPECT_EQ(log, std::vector<std::string>(6, "deny"));
    runLoop();
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(PermissionsTest, LocationPromptsFromTheMainLoopAndPassesTheAnswerOn) {
    decide(Kind::location, "sub");
    EXPECT_THAT(log, IsEmpty()) << "never from inside the engine's call";
    runLoop();
    EXPECT_THAT(log, ElementsAre("ask sub use your location 📍"));
    host.pending(true);
    EXPECT_THAT(log, ElementsAre("ask sub use your location 📍", "allow"));
}

TEST_F(PermissionsTest, MediaPromptSlidesInAndHoldsTheClickOutsideWatch) {
    host.slidOut = true;
    decide(Kind::media, "main");
    runLoop();
    EXPECT_THAT(log, ElementsAre("slideIn", "pause -1", "ask main use your camera 📷"));
    host.pending(false);
    EXPECT_EQ(log.back(), "deny");
}

TEST_F(PermissionsTest, MediaAnsweredMeanwhileIsNotAskedAgain) {
    decide(Kind::media, "sub");
    records.workspaces["A"].mediaEnabled = true;
    runLoop();
    EXPECT_THAT(log, ElementsAre("allow"));
}

TEST_F(PermissionsTest, AMainPadOfAWorkspaceNotInFrontIsRefusedWithoutAPrompt) {
    decide(Kind::location, "otherMain");
    decide(Kind::media, "otherMain");
    runLoop();
    EXPECT_THAT(log, ElementsAre("deny", "deny"));
}

TEST_F(PermissionsTest, AnAnswerAfterTheViewWentIsDropped) {
    decide(Kind::location, "sub");
    runLoop();
    view.reset();
    host.pending(true);
    EXPECT_THAT(log, ElementsAre("ask sub use your location 📍"));

    decide(Kind::media, "sub");
    runLoop();
    EXPECT_EQ(log.size(), 1u) << "a view gone before the prompt asks nothing";
}

} // namespace
