// The real program under Xvfb: what a first launch shows, what a second launch and an address from another
// program do to the running instance and what the launch ends with, the click elsewhere, and the save on SIGTERM
// and the other ending signals.
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <glib.h>

using namespace tav::test;
using nlohmann::json;

namespace {

std::string focusedWorkspace() {
    auto prefs = storedDocument("globalPrefs");
    return prefs && prefs->contains("currFocusedWorkspace") ? (*prefs)["currFocusedWorkspace"].get<std::string>() : "";
}

int mainState() {
    auto prefs = storedDocument("globalPrefs");
    return prefs && prefs->contains("mainState") ? (*prefs)["mainState"].get<int>() : -1;
}

std::optional<json> storedPad(const std::string& domainID) {
    for (auto& pad : storedPads())
        if (pad["domainID"] == domainID) return pad;
    return std::nullopt;
}

// A point inside the main pad at the right edge of the 1280 x 800 test screen.
constexpr int padX = 1000, padY = 600;

// The index page's light background, not the black desktop nor the pad's own grey background.
bool pageShownAtPad() {
    const auto p = screenPixel(padX, padY);
    return p.r > 220 && p.g > 220 && p.b > 220;
}

bool desktopAtPad() {
    const auto p = screenPixel(padX, padY);
    return p.r < 30 && p.g < 30 && p.b < 30;
}

TEST(AppLaunch, FirstLaunchShowsTheIndexPage) {
    ProgramUnderTest app;
    ASSERT_TRUE(runUntil([] { return focusedWorkspace() == "_____indexPage"; }, 30));
    const auto pads = storedPads();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]["domainID"], "_____indexPage");
    EXPECT_EQ(mainState(), 0) << "slid in";
    EXPECT_TRUE(runUntil(pageShownAtPad, 60)) << "the index page is drawn in the pad";
    EXPECT_TRUE(app.terminate());
}

TEST(AppLaunch, AnAddressFromAnotherLaunchOpensAPadThatTheNextRunRestores) {
    std::string workspace, padID;
    {
        ProgramUnderTest app;
        ASSERT_TRUE(runUntil([] { return focusedWorkspace() == "_____indexPage"; }, 30));
        ProgramUnderTest sender({"tavloren://example.test/x"});
        ASSERT_TRUE(sender.waitExit(20));
        ASSERT_TRUE(runUntil([] { return storedPads().size() == 2; }, 20));
        const auto pad = *storedPad("example.test");
        EXPECT_EQ(pad["domainID"], "example.test");
        EXPECT_EQ(pad["padURL"], "https://example.test/x");
        workspace = pad["workspaceID"];
        padID = pad["padID"];
        EXPECT_TRUE(runUntil([&] { return focusedWorkspace() == workspace; }, 10));
        ASSERT_TRUE(app.terminate());
    }
    ProgramUnderTest again;
    ASSERT_TRUE(runUntil([&] { return focusedWorkspace() == workspace && mainState() == 0; }, 30));
    ASSERT_TRUE(runUntil([&] { return storedPads().size() == 1; }, 30))
        << "the old index pad is gone; a new one is made when the index page is first shown";
    EXPECT_EQ(storedPad("example.test")->at("padID"), padID);
}

TEST(AppLaunch, AClickOnTheDesktopSlidesThePadsOutAndASecondLaunchBringsThemBack) {
    ProgramUnderTest app;
    ASSERT_TRUE(runUntil([] { return focusedWorkspace() == "_____indexPage" && mainState() == 0; }, 30));
    ASSERT_TRUE(runUntil([] { return !desktopAtPad(); }, 30));
    runFor(1.0); // the show's pause is over
    XTestDriver input;

    input.moveTo(padX, padY);
    runFor(0.1);
    input.click();
    runFor(1.0);
    EXPECT_EQ(mainState(), 0) << "a click on our own pad is not a click outside";

    input.moveTo(40, 400);
    runFor(0.1);
    input.click();
    EXPECT_TRUE(runUntil([] { return mainState() == 1; }, 10));
    EXPECT_TRUE(runUntil(desktopAtPad, 10)) << "the pad has left the screen";

    ProgramUnderTest second;
    ASSERT_TRUE(second.waitExit(20));
    EXPECT_TRUE(runUntil([] { return mainState() == 0; }, 10));
    // As long as the first showing may take: on a loaded machine the pad is drawn well after it is placed.
    EXPECT_TRUE(runUntil([] { return !desktopAtPad(); }, 30));
}

TEST(AppLaunch, SigtermWritesThePadsAgain) {
    ProgramUnderTest app;
    ASSERT_TRUE(runUntil([] { return storedPads().size() == 1; }, 30));
    ASSERT_EQ(std::remove(storedDocumentPath("padInfos").c_str()), 0);
    EXPECT_TRUE(app.terminate());
    EXPECT_EQ(storedPads().size(), 1u);
}

struct HandedAddress {
    const char* name;
    std::vector<std::string> arguments;
    // Why the running program refused it; empty when it opened.
    std::string refusal;
};

void PrintTo(const HandedAddress& c, std::ostream* out) { *out << c.name; }

class SecondLaunchStatus : public testing::TestWithParam<HandedAddress> {};

// A launch whose address the running program refused ended with status 0, as if it had opened, so a script or
// a desktop launcher could not tell.
TEST_P(SecondLaunchStatus, IsFailureWithWhyOnlyWhenTheRunningProgramRefusedTheAddress) {
    const auto& c = GetParam();
    ProgramUnderTest app;
    ASSERT_TRUE(runUntil([] { return focusedWorkspace() == "_____indexPage"; }, 30));
    ProgramUnderTest launch(c.arguments);
    ASSERT_TRUE(launch.waitExit(60));
    ASSERT_TRUE(WIFEXITED(launch.status())) << "wait status " << launch.status();
    EXPECT_EQ(WEXITSTATUS(launch.status()), c.refusal.empty() ? 0 : 1);
    EXPECT_EQ(launch.outputCount("tavloren: the address was not opened: " + c.refusal), c.refusal.empty() ? 0 : 1);
    EXPECT_EQ(launch.outputCount("not opened"), c.refusal.empty() ? 0 : 1) << "one line says why";
    if (c.refusal.empty()) {
        EXPECT_TRUE(runUntil([] { return storedPad("example.test").has_value(); }, 20));
    }
    EXPECT_TRUE(app.terminate());
    EXPECT_EQ(storedPads().size(), c.refusal.empty() ? 2u : 1u) << "only the first address counts";
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SecondLaunchStatus,
    testing::Values(
        HandedAddress{"Opened", {"tavloren://example.test/x"}, ""},
        HandedAddress{"TheFirstOfTwoOpened", {"tavloren://example.test/x", "javascript:alert(1)"}, ""},
        HandedAddress{
            "TooLong", {"tavloren://example.test/" + std::string(70000, 'p')}, "it is longer than 65536 bytes"},
        HandedAddress{"ControlCharacters", {"tavloren://example.test/a\tb"}, "it holds spaces or control characters"},
        HandedAddress{"JavaScript", {"javascript:alert(1)"}, "it is not a tavloren:// address"},
        HandedAddress{"File", {"file:///etc/passwd"}, "it is not a tavloren:// address"},
        HandedAddress{"TheFirstOfTwoRefused",
                      {"javascript:alert(1)", "tavloren://example.test/x"},
                      "it is not a tavloren:// address"}),
    [](const testing::TestParamInfo<HandedAddress>& info) { return std::string(info.param.name); });

struct EndingSignal {
    const char* name;
    int number;
};

void PrintTo(const EndingSignal& s, std::ostream* out) { *out << s.name; }

class SignalEnding : public testing::TestWithParam<EndingSignal> {};

// The terminal closing (SIGHUP) or Ctrl+C ends the program as SIGTERM does: through its quit path.
TEST_P(SignalEnding, TakesTheQuitPathAndWritesThePadsAgain) {
    ProgramUnderTest app;
    ASSERT_TRUE(runUntil([] { return storedPads().size() == 1; }, 30));
    ASSERT_EQ(std::remove(storedDocumentPath("padInfos").c_str()), 0);
    const gint64 sent = g_get_monotonic_time();
    ASSERT_EQ(kill(app.pid(), GetParam().number), 0);
    EXPECT_TRUE(app.waitExit(20));
    EXPECT_TRUE(app.exitedCleanly()) << "wait status " << app.status();
    EXPECT_EQ(storedPads().size(), 1u);
    std::cout << GetParam().name << " to exit: " << double(g_get_monotonic_time() - sent) / 1000 << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnding,
                         testing::Values(EndingSignal{"SIGHUP", SIGHUP}, EndingSignal{"SIGINT", SIGINT}),
                         [](const testing::TestParamInfo<EndingSignal>& info) { return std::string(info.param.name); });

} // namespace
