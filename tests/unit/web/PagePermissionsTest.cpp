// Page permission decisions over in-memory records, a recording host and a hand-driven main loop.
#include "web/permissions/PagePermissions.hpp"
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

// The origin most requests come from; the prompt's log names any other.
const std::string kOrigin = "https://svc.example";

// Stands in for the four interfaces that PagePermissions talks to and writes their calls into one
// shared log, so a test can check order across them. A request goes in through the fixture's
// decide and is answered at once from the stored records or left for the main loop. There it is
// checked again and may become a prompt, whose reply waits in pending until the test calls it. The
// final allow or deny goes into the same log. Tests therefore follow the order decide, runLoop,
// then host.pending.
struct RecordingHost final : PagePermissionHost, WorkspaceSlides, PermissionPrompt, OutsideClickPause {
    std::vector<std::string>& log;
    std::string focused = "A";
    // Set by the test alone. slideInCurrentWorkspace logs the call but leaves this flag as it was.
    bool slidOut = false;
    // Holds the latest prompt's reply; a new prompt replaces it. It is empty until something has
    // been asked, so a test must run the loop before calling it.
    Reply pending;
    explicit RecordingHost(std::vector<std::string>& l) : log(l) {}
    bool isFocusedWorkspace(const std::string& w) const override { return w == focused; }
    bool padsSlidOut() const override { return slidOut; }
    void showWorkspace(const std::string& w) override { log.push_back("show " + w); }
    void slideInCurrentWorkspace() override { log.push_back("slideIn"); }
    void slideOut() override { log.push_back("slideOut"); }
    // Whole seconds keep the entry readable, as in "pause -1". resume keeps the fraction and would
    // log 0.5 as "resume 0.500000".
    void pause(double s) override { log.push_back("pause " + std::to_string(int(s))); }
    void resume(double s) override { log.push_back("resume " + std::to_string(s)); }
    void restart() override { log.push_back("restart"); }
    void askLocationPermission(const std::string& padID, const std::string& origin, const std::string& message,
                               Reply reply) override {
        // The origin is added only when it isn't the usual one, which keeps common expectations
        // short and still exposes a prompt that names the wrong site.
        log.push_back("ask " + padID + " " + message + (origin == kOrigin ? "" : " for " + origin));
        pending = std::move(reply);
    }
    void askMediaPermission(const std::string& padID, const std::string& origin, const std::string& message,
                            Reply reply) override {
        log.push_back("ask " + padID + " " + message + (origin == kOrigin ? "" : " for " + origin));
        pending = std::move(reply);
    }
};

struct PermissionsTest : testing::Test {
    std::vector<std::string> log;
    FakeWebRecords records;
    RecordingHost host{log};
    FakeScheduler scheduler;
    // Members are built in the order they are declared, so this must stay below the log, records,
    // host and scheduler it is built from. The host is passed four times, once for each interface.
    PagePermissions permissions{records, host, host, host, host, scheduler};
    // Stands for the life of the asking web view. Resetting it plays the view being closed, and
    // requests made after that carry an empty watch.
    std::unique_ptr<LifeToken> view = std::make_unique<LifeToken>();

    void SetUp() override {
        records.pads["main"] = WebPadInfo{"d", "A", true, ""};
        records.pads["sub"] = WebPadInfo{"d", "A", false, ""};
        records.pads["otherMain"] = WebPadInfo{"d", "B", true, ""};
        // Names workspace Z, which gets no entry below, so the pad has a record but no preferences
        // to consult.
        records.pads["noPrefs"] = WebPadInfo{"d", "Z", false, ""};
        records.workspaces["A"] = {};
        records.workspaces["B"] = {};
    }
    void decide(Kind kind, const std::string& padID, const std::string& origin = kOrigin) {
        permissions.decide(
            kind, padID, origin, [this](bool yes) { log.push_back(yes ? "allow" : "deny"); },
            view ? view->watch() : LifeToken::Watch{});
    }
    // Advancing by zero runs the work that is already due without moving the time forward.
    void runLoop() { scheduler.advance(0); }
};

struct Stored {
    const char* name;
    Kind kind;
    // Unset leaves the records untouched, as if the user had never been asked.
    std::optional<bool> location, media;
    const char* answer;
};

class StoredAnswers : public PermissionsTest, public testing::WithParamInterface<Stored> {};

TEST_P(StoredAnswers, DecideWithoutAPrompt) {
    if (GetParam().location) records.workspaces["A"].locationOrigins[kOrigin] = *GetParam().location;
    if (GetParam().media) records.workspaces["A"].mediaOrigins[kOrigin] = *GetParam().media;
    decide(GetParam().kind, "sub");
    runLoop();
    // Exactly one entry, so a prompt or a second answer would fail the case as well as a wrong
    // answer.
    EXPECT_THAT(log, ElementsAre(GetParam().answer));
}

// The location and media rows with both answers set give the other kind the opposite value, so
// reading the wrong one changes the outcome. Screen and device requests follow the media answer;
// with none stored they are refused instead of prompting, even where location is allowed.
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
    // Two pads times three kinds makes six refusals, all given before the loop runs. The second
    // count shows that nothing was left queued to answer twice.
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
    // The order matters: the pads are brought into view and the outside-click watch is paused
    // before the question is put.
    EXPECT_THAT(log, ElementsAre("slideIn", "pause -1", "ask main use your camera 📷"));
    host.pending(false);
    EXPECT_EQ(log.back(), "deny");
}

TEST_F(PermissionsTest, MediaAnsweredMeanwhileIsNotAskedAgain) {
    decide(Kind::media, "sub");
    // The answer is stored after the request but before the loop runs, as another prompt could do.
    // The records must be read again at prompt time for this to end in "allow".
    records.workspaces["A"].mediaOrigins[kOrigin] = true;
    runLoop();
    EXPECT_THAT(log, ElementsAre("allow"));
}

TEST_F(PermissionsTest, AMainPadOfAWorkspaceNotInFrontIsRefusedWithoutAPrompt) {
    // otherMain is the main pad of B while A is focused. Its workspace has preferences, so the
    // refusal comes from not being in front.
    decide(Kind::location, "otherMain");
    decide(Kind::media, "otherMain");
    runLoop();
    EXPECT_THAT(log, ElementsAre("deny", "deny"));
}

TEST_F(PermissionsTest, AnAnswerAfterTheViewWentIsDropped) {
    decide(Kind::location, "sub");
    runLoop();
    view.reset();
    // The reply is still callable after the view has gone, but it must not reach the page, so the
    // log stays at the single prompt.
    host.pending(true);
    EXPECT_THAT(log, ElementsAre("ask sub use your location 📍"));

    decide(Kind::media, "sub");
    runLoop();
    EXPECT_EQ(log.size(), 1u) << "a view gone before the prompt asks nothing";
}

// ---- answers belong to the origin that asked

struct OriginCase {
    const char* name;
    Kind kind;
};

void PrintTo(const OriginCase& c, std::ostream* out) { *out << c.name; }

class AnswersByOrigin : public PermissionsTest, public testing::WithParamInterface<OriginCase> {};

TEST_P(AnswersByOrigin, AGrantCoversOnlyTheOriginThatWasAskedAbout) {
    const Kind kind = GetParam().kind;
    // A reference into the stored map, so the grant below lands in the records that the decision
    // reads.
    auto& answers =
        kind == Kind::location ? records.workspaces["A"].locationOrigins : records.workspaces["A"].mediaOrigins;
    answers[kOrigin] = true;

    decide(kind, "sub");
    runLoop();
    EXPECT_THAT(log, ElementsAre("allow"));

    // The same pad, later showing another site: that site is asked about, by its own name.
    log.clear();
    decide(kind, "sub", "https://tracker.example");
    runLoop();
    runLoop();
    const std::string message =
        kind == Kind::location ? PagePermissions::locationMessage : PagePermissions::mediaMessage;
    // Calling back() on an empty log is undefined, so the test has to stop here if nothing was
    // asked.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ask sub " + message + " for https://tracker.example");
    host.pending(false);
    EXPECT_EQ(log.back(), "deny");

    // Nor does a port or scheme of the same host share it.
    log.clear();
    // Same host as the granted origin but http in place of https, so an answer looked up by host
    // name alone would wrongly allow it.
    decide(kind, "sub", "http://svc.example");
    runLoop();
    runLoop();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ask sub " + message + " for http://svc.example");
}

TEST_P(AnswersByOrigin, APageWithoutAnOriginIsRefused) {
    decide(GetParam().kind, "sub", "");
    runLoop();
    runLoop();
    // A single refusal after two turns of the loop: there is no site to name in a prompt, so none
    // is shown.
    EXPECT_THAT(log, ElementsAre("deny"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnswersByOrigin,
                         testing::Values(OriginCase{"Location", Kind::location}, OriginCase{"Media", Kind::media}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PermissionsTest, ScreenAndDevicesGoOnlyToTheOriginAllowedTheCamera) {
    records.workspaces["A"].mediaOrigins[kOrigin] = true;
    decide(Kind::screenOrDevices, "sub");
    decide(Kind::screenOrDevices, "sub", "https://other.example");
    // Both answers are there without running the loop. The second site has no media answer of its
    // own, and the grant given to the first doesn't help it.
    EXPECT_THAT(log, ElementsAre("allow", "deny"));
}

struct BeforeCase {
    const char* name;
    std::optional<bool> stored;
    const char* answer; // without a prompt, or "ask"
};

void PrintTo(const BeforeCase& c, std::ostream* out) { *out << c.name; }

class AnswersFromBeforeOrigins : public PermissionsTest, public testing::WithParamInterface<BeforeCase> {};

// A workspace-wide answer named no origin: a block keeps refusing every origin, a grant is asked again.
TEST_P(AnswersFromBeforeOrigins, OnlyABlockStillCounts) {
    records.workspaces["A"].locationEnabled = GetParam().stored;
    decide(Kind::location, "sub", "https://any.example");
    runLoop();
    ASSERT_EQ(log.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It lets "ask" stand for the whole entry, with its message and origin.
    EXPECT_EQ(log[0].rfind(GetParam().answer, 0), 0u) << log[0];
}

INSTANTIATE_TEST_SUITE_P(Stored, AnswersFromBeforeOrigins,
                         testing::Values(BeforeCase{"Block", false, "deny"}, BeforeCase{"Grant", true, "ask"},
                                         BeforeCase{"None", std::nullopt, "ask"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
