// The real program under Xvfb, its X shared memory read from /proc/sysvipc/shm: the pad slides in and out
// through one segment it keeps, instead of one made and taken down with the strips of each slide.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace tav::test;

namespace {

constexpr int screenWidth = 1280;

// The shared memory segments the process made, by id, with their sizes in bytes.
std::map<long, long long> segmentsOf(pid_t pid) {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line); // the column names
    std::map<long, long long> found;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long long key = 0, size = 0;
        long id = 0;
        int perms = 0, creator = 0;
        if (fields >> key >> id >> perms >> size >> creator && creator == pid) found[id] = size;
    }
    return found;
}

// Those that hold at least `bytes`.
std::map<long, long long> segmentsOf(pid_t pid, long long bytes) {
    auto found = segmentsOf(pid);
    std::erase_if(found, [bytes](const auto& segment) { return segment.second < bytes; });
    return found;
}

std::string listed(const std::map<long, long long>& segments) {
    std::string text;
    for (const auto& [id, size] : segments)
        text += " " + std::to_string(id) + ":" + std::to_string(size);
    return text.empty() ? " none" : text;
}

// The middle of the pad shows something other than the black desktop of the test screen.
bool drawnAt(const ScreenRect& pad) {
    const auto p = screenPixel(pad.x + pad.width / 2, pad.y + pad.height / 2);
    return p.r >= 30 || p.g >= 30 || p.b >= 30;
}

TEST(SlideDrawingMemory, EachSlideInDrawsThroughTheSegmentTheFirstKept) {
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto pad = waitForMainPadSlidIn();
    ASSERT_TRUE(pad) << "the first launch slides the pad in";
    ASSERT_TRUE(runUntil([&] { return drawnAt(*pad); }, 30)) << "the pad is drawn";
    // Room for every strip a slide shows: the whole frame in 32-bit pixels.
    const long long frameBytes = 4LL * pad->width * pad->height;
    const auto kept = segmentsOf(app.pid(), frameBytes);
    ASSERT_FALSE(kept.empty()) << "while the pad is in, the program keeps a segment as large as its frame; it has"
                               << listed(segmentsOf(app.pid()));

    const bool onLeft = pad->x == 0;
    XTestDriver input;
    for (int round = 0; round < 2; ++round) {
        // Out by a click on the desktop on the far side, in by a rest on the pad's edge.
        input.moveTo(onLeft ? screenWidth - 40 : 40, 400);
        input.click();
        ASSERT_TRUE(runUntil([&] { return storedMainState() == 1 && !drawnAt(*pad); }, 10)) << "round " << round;
        EXPECT_EQ(listed(segmentsOf(app.pid(), frameBytes)), listed(kept)) << "slid out, round " << round;
        input.moveTo(onLeft ? 0 : screenWidth - 1, 400);
        ASSERT_TRUE(runUntil([&] { return storedMainState() == 0 && drawnAt(*pad); }, 10)) << "round " << round;
        EXPECT_EQ(listed(segmentsOf(app.pid(), frameBytes)), listed(kept)) << "slid in, round " << round;
    }
}

} // namespace
