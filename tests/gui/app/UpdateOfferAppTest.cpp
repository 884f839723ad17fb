// The real program under Xvfb asks an update feed served on loopback at start-up: a newer release whose page
// is a plain web address is offered in an alert; one whose page hides another site behind user information
// is refused as unusable, and no alert shows.
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

using namespace tav::test;

namespace {

struct ReleaseCase {
    const char* name;
    const char* page;
    bool offered;
};

void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.name; }

class UpdateOffer : public testing::TestWithParam<ReleaseCase> {};

TEST_P(UpdateOffer, ShowsOnlyAReleasePageThatIsWhatItReads) {
    LoopbackServer service;
    const std::string feed = std::string("/release/") + TAV_VERSION + ".json";
    const nlohmann::json release = {{"version", "9999.0"}, {"url", GetParam().page}};
    service.serve(feed, LoopbackServer::Response{200, "application/json", release.dump()});
    writeStoredDocument("serviceBaseURL", nlohmann::json(service.url("/")));

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return service.hits(feed) == 1; }, 30)) << "start-up asks the feed";
    if (GetParam().offered) {
        EXPECT_TRUE(runUntil([] { return shownDialogs() == 1; }, 30)) << "the update alert shows";
        return;
    }
    EXPECT_TRUE(
        runUntil([&] { return app.outputCount("Error checkForUpdate: the update feed's release page") == 1; }, 30))
        << "the check ends in an error";
    EXPECT_EQ(shownDialogs(), 0) << "no alert offers the page";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, UpdateOffer,
    testing::Values(ReleaseCase{"PlainAddress", "https://accounts.example.com/login", true},
                    ReleaseCase{"UserInformation", "https://accounts.example.com@evil.example/login", false},
                    ReleaseCase{"UserAndPassword", "https://accounts.example.com:443@evil.example/login", false}),
    [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

} // namespace
