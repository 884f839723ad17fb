/*
 * Plays the surroundings of the edge trackers in memory: settings a test assigns directly, two
 * monitors, and windows that exist as map entries. A tracker reads its settings from the host and
 * its screens from the monitors, creates and places windows, and hands over handlers that the test
 * then calls as if the pointer had moved. What it does in response shows in the host's call log
 * and in the window records.
 */
#pragma once
// Fakes for the edge trackers' seams: preferences and slides that record, side-by-side screens, and
// tracker windows whose pointer events the test sends.
#include "app/trackers/MouseScreenTrackerHost.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/MonitorSource.hpp"
#include "platform/ScreenSpace.hpp"
#include "platform/TrackerWindows.hpp"

#include <map>
#include <string>
#include <vector>

namespace tav::test {

// Also the slides the trackers ask for, so one log holds the preferences written and the slides asked.
struct FakeTrackerHost final : MouseScreenTrackerHost, WorkspaceSlides {
    bool mouseSlideDisabled = false;
    bool bothEdgeSlideDisabled = false;
    bool corner = false;
    bool followScreen = false;
    bool slidIn = false;
    // Two flags joined: the pad starts at the right edge and at the top.
    int position = padposition::right | padposition::top;
    std::optional<std::uint32_t> mainScreen;
    std::optional<std::string> dock = "bottom";
    std::vector<std::string> calls;

    bool disableMouseSlide() const override { return mouseSlideDisabled; }
    bool disableBothEdgeSlide() const override { return bothEdgeSlideDisabled; }
    bool triggerPlaceIsCorner() const override { return corner; }
    bool followsScreen() const override { return followScreen; }
    bool isSlidIn() const override { return slidIn; }
    int mainPosition() const override { return position; }
    // Logs the call and then takes the value over, so a later mainPosition() answers with it.
    void setMainPosition(int p) override {
        calls.push_back("setMainPosition " + std::to_string(p));
        position = p;
    }
    std::optional<std::uint32_t> currMainScreen() const override { return mainScreen; }
    std::optional<std::string> dockOrientation() const override { return dock; }
    void showWorkspace(const std::string& workspaceID) override { calls.push_back("show " + workspaceID); }
    // Changes the slid-in state as well as logging, so a tracker that asks isSlidIn() next sees
    // the result; showWorkspace() leaves that state alone.
    void slideInCurrentWorkspace() override {
        calls.push_back("slideIn");
        slidIn = true;
    }
    void slideOut() override {
        calls.push_back("slideOut");
        slidIn = false;
    }
};

// A 1280 × 800 primary monitor with a shorter one to its right, bottoms aligned.
struct FakeMonitors final : MonitorSource {
    // The second monitor starts at y 32 because 800 - 768 = 32, so both end at y 800. It spans x
    // 1280 to 2304, and the 32 rows above it belong to no monitor.
    std::vector<MonitorInfo> list{{.geometry = {0, 0, 1280, 800}, .primary = true, .model = "LEFT"},
                                  {.geometry = {1280, 32, 1024, 768}, .model = "RIGHT"}};

    std::vector<MonitorInfo> monitors() const override { return list; }
    std::optional<Point> pointer() const override { return std::nullopt; }
    // Throws std::out_of_range for an index past the list.
    std::uint32_t number(std::size_t index) const { return ScreenSpace::displayNumber(list.at(index)); }
};

struct FakeTrackerWindows final : TrackerWindows {
    Handlers handlers;
    int created = 0;
    std::map<int, std::optional<Rect>> shown; // none: hidden
    std::vector<int> raised;
    // Starts as a list that is present but empty; set it to nullopt to play a window list that
    // cannot be had.
    std::optional<WindowList> list = WindowList{};

    void setHandlers(Handlers h) override { handlers = std::move(h); }
    // Ids run from 101 upwards and a new window counts as hidden until place() gives it a frame.
    int create() override {
        ++created;
        shown[100 + created] = std::nullopt;
        return 100 + created;
    }
    void place(int window, const Rect& frame) override { shown[window] = frame; }
    void hide(int window) override { shown[window] = std::nullopt; }
    void raise(int window) override { raised.push_back(window); }
    std::optional<WindowList> windowList() override { return list; }
};

} // namespace tav::test
