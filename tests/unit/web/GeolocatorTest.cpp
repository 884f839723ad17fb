// The geolocation bridge over a scripted location service, recording managers and a recording host.
#include "web/permissions/Geolocator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using testing::ElementsAre;
using testing::IsEmpty;
using Authorization = LocationSource::Authorization;

namespace {

// Passes location updates and refusals from a service to the web pages that subscribed, and starts
// and stops that service as they come and go. The fake service and the fake host write to one log
// owned by the fixture, which shows the order of calls across both, while each fake page keeps
// what it was told. A test plays the service by calling source.delegate, which Geolocator has set
// by the time the fixture is built. What a page hears thus depends on the scripted status, the
// last position and the delegate calls made so far.
struct ScriptedSource final : LocationSource {
    std::vector<std::string>& log;
    Delegate* delegate = nullptr;
    Authorization status = Authorization::notDetermined;
    std::optional<Location> last;
    explicit ScriptedSource(std::vector<std::string>& l) : log(l) {}
    void setDelegate(Delegate* d) override { delegate = d; }
    Authorization authorizationStatus() const override { return status; }
    void startUpdatingLocation() override { log.push_back("start"); }
    void stopUpdatingLocation() override { log.push_back("stop"); }
    std::optional<Location> location() const override { return last; }
    void setBestForNavigation() override { log.push_back("best for navigation"); }
};

// Seconds are cut to whole numbers, so a resume after 0.5 would also read "resume 0".
struct RecordingHost final : OutsideClickPause {
    std::vector<std::string>& log;
    explicit RecordingHost(std::vector<std::string>& l) : log(l) {}
    void pause(double s) override { log.push_back("pause " + std::to_string(int(s))); }
    void resume(double s) override { log.push_back("resume " + std::to_string(int(s))); }
    void restart() override { log.push_back("restart"); }
};

// Keeps just the whole degrees of latitude, enough to tell positions apart: {52, 13, 10, 1e9}
// reads "at 52".
struct RecordingManager final : GeolocationManager {
    std::vector<std::string> told;
    void updatePosition(const Location& l) override { told.push_back("at " + std::to_string(int(l.latitude))); }
    void failed() override { told.push_back("failed"); }
};

// The order of the members matters: source and host hold references to log, and geolocator is
// built from both of them.
struct GeolocatorTest : testing::Test {
    std::vector<std::string> log;
    ScriptedSource source{log};
    RecordingHost host{log};
    Geolocator geolocator{source, host};
    RecordingManager pageA, pageB;

    // Geolocator receives a function that yields the manager, not the manager itself, so a page
    // that has gone can be reported by a null result.
    void subscribe(std::int64_t id, RecordingManager* manager) {
        geolocator.subscribe(id, "view", [manager] { return manager; });
    }
    // The service runs and has answered, as after the user allowed it.
    void authorize() {
        // The status changes before the delegate is told, so asking the source and reading the
        // argument give the same answer.
        source.status = Authorization::authorized;
        source.delegate->authorizationChanged(Authorization::authorized);
        // Drops the lines from starting up; later checks list just what follows.
        log.clear();
    }
};

TEST_F(GeolocatorTest, TheFirstSubscriptionAsksTheServiceAndHoldsTheClickWatchUntilTheAnswer) {
    EXPECT_EQ(source.delegate, &geolocator);
    subscribe(1, &pageA);
    EXPECT_THAT(log, ElementsAre("pause 10", "start"));
    EXPECT_THAT(pageA.told, IsEmpty()) << "nothing is known before the service answers";

    log.clear();
    source.delegate->authorizationChanged(Authorization::authorized);
    // The answer ends the hold at once and starts the service a second time, now that it is
    // allowed.
    EXPECT_THAT(log, ElementsAre("resume 0", "restart", "start"));
    EXPECT_TRUE(geolocator.active());

    source.delegate->locationUpdated({52, 13, 10, 1e9});
    EXPECT_THAT(pageA.told, ElementsAre("at 52"));
}

struct ServeCase {
    const char* name;
    std::optional<Location> known;
    const char* told;
};

// GeolocatorTest is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
struct ServeAtOnce : GeolocatorTest, testing::WithParamInterface<ServeCase> {};

TEST_P(ServeAtOnce, ASubscriberWhileTheServiceRunsIsToldWhatIsKnownAtOnce) {
    subscribe(1, &pageA);
    authorize();
    // Set after authorize() and before the second subscription, so the position can reach pageB
    // only from what the service already knows, not from an update.
    source.last = GetParam().known;
    subscribe(2, &pageB);
    EXPECT_THAT(log, IsEmpty()) << "a running service is neither asked nor started again";
    EXPECT_THAT(pageB.told, ElementsAre(GetParam().told));
    EXPECT_THAT(pageA.told, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Known, ServeAtOnce,
                         testing::Values(ServeCase{"Position", Location{48, 2, 5, 1e9}, "at 48"},
                                         ServeCase{"Nothing", std::nullopt, "failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pause covers the time in which the user is being asked. A denied status is already an
// answer, so the service starts with no hold on the click watch.
TEST_F(GeolocatorTest, ADeterminedButStoppedServiceIsStartedWithoutAPause) {
    source.status = Authorization::denied;
    subscribe(1, &pageA);
    EXPECT_THAT(log, ElementsAre("start"));
}

TEST_F(GeolocatorTest, UnsubscribingRemovesEverySubscriptionOfTheViewAndTheLastOneStopsTheService) {
    subscribe(1, &pageA);
    subscribe(1, &pageA);
    subscribe(2, &pageB);
    authorize();
    // Both subscriptions under id 1 go in this one call, leaving one of three. The update below
    // proves it, as pageA hears nothing.
    geolocator.unsubscribe(1);
    EXPECT_THAT(log, IsEmpty()) << "another view still watches";
    source.delegate->locationUpdated({40, 0, 1, 1e9});
    EXPECT_THAT(pageA.told, IsEmpty());
    EXPECT_THAT(pageB.told, ElementsAre("at 40"));

    geolocator.unsubscribe(2);
    EXPECT_THAT(log, ElementsAre("stop"));
    EXPECT_FALSE(geolocator.active());
}

TEST_F(GeolocatorTest, DenialStopsTheServiceAndEveryPageLearnsThatNoPositionCanBeDetermined) {
    subscribe(1, &pageA);
    subscribe(2, &pageB);
    authorize();
    // Any trace of this code would show below, where each page must have been told "failed"
    // exactly once.
    source.delegate->locationFailed(5);
    EXPECT_THAT(log, IsEmpty()) << "other failures leave the pages waiting";
    EXPECT_TRUE(geolocator.active());

    source.delegate->locationFailed(LocationSource::kErrorDenied);
    EXPECT_THAT(log, ElementsAre("stop"));
    EXPECT_FALSE(geolocator.active());
    EXPECT_THAT(pageA.told, ElementsAre("failed"));
    EXPECT_THAT(pageB.told, ElementsAre("failed"));
}

// The first subscription's function yields null, and the broadcast must carry on to pageB.
TEST_F(GeolocatorTest, ABroadcastSkipsAPageWhoseContextHasGone) {
    RecordingManager* gone = nullptr;
    geolocator.subscribe(1, "view", [&gone] { return gone; });
    subscribe(2, &pageB);
    authorize();
    source.delegate->locationUpdated({1, 1, 1, 1});
    EXPECT_THAT(pageB.told, ElementsAre("at 1"));
}

struct StartCase {
    const char* name;
    Authorization status;
    bool authorized;
    std::optional<Location> known;
    std::vector<std::string> told;
};

struct ManagerStarted : GeolocatorTest, testing::WithParamInterface<StartCase> {};

// The engine keeps only what reaches a page already watching, so a started manager is told again.
TEST_P(ManagerStarted, AStartedManagerIsToldWhatIsAlreadyKnown) {
    subscribe(1, &pageA);
    // For the refused case the delegate is not called, so Geolocator can learn of the refusal only
    // by asking the source.
    source.status = GetParam().status;
    if (GetParam().authorized) authorize();
    source.last = GetParam().known;
    geolocator.managerStarted(pageB);
    EXPECT_EQ(pageB.told, GetParam().told);
}

// A refusal outweighs a known position: the last case has one and still gives "failed". A running
// service without a position tells a started manager nothing, whereas a new subscriber in the same
// state is told "failed".
INSTANTIATE_TEST_SUITE_P(
    States, ManagerStarted,
    testing::Values(StartCase{"RunningWithAPosition", Authorization::authorized, true, Location{7, 7, 7, 7}, {"at 7"}},
                    StartCase{"RunningWithoutAPosition", Authorization::authorized, true, std::nullopt, {}},
                    StartCase{"StillAsking", Authorization::notDetermined, false, std::nullopt, {}},
                    StartCase{"Refused", Authorization::denied, false, Location{7, 7, 7, 7}, {"failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No subscription is needed: the first call reaches the service directly, and the second leaves no
// line in the log.
TEST_F(GeolocatorTest, HighAccuracyIsRaisedOnceAndNeverLowered) {
    geolocator.setHighAccuracy(true);
    geolocator.setHighAccuracy(false);
    EXPECT_THAT(log, ElementsAre("best for navigation"));
}

} // namespace
