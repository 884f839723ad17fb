// The real program under Xvfb: with the pads slid out, resting the pointer on the pads' screen edge slides
// them back in; brushing the edge on the way past does not.
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace tav::test;
using nlohmann::json;

namespace {

std::string programPath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string self(buffer, n > 0 ? n : 0);
    return self.substr(0, self.rfind('/')) + "/tavloren";
}

std::optional<json> globalPrefs() {
    std::ifstream in(std::string(g_get_user_config_dir()) + "/app.tavloren.Tavloren/defaults/globalPrefs");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

int intPref(const char* key) {
    auto prefs = globalPrefs();
    return prefs && prefs->contains(key) && (*prefs)[key].is_number_integer() ? (*prefs)[key].get<int>() : -1;
}

// The 1280 x 800 test screen; a point well inside the pad when it is slid in at the right edge, and its
// mirror at the left.
constexpr int screenWidth = 1280;
constexpr int padInset = 280, padY = 600;

struct Program {
    pid_t pid = -1;
    Program() {
        const std::string path = programPath();
        pid = fork();
        if (pid == 0) {
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Program() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        bool reaped = false;
        runUntil([&] { return reaped || (reaped = waitpid(pid, &status, WNOHANG) == pid); }, 20);
    }
};

class EdgeSlide : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(app.pid, 0);
        ASSERT_TRUE(runUntil([] { return intPref("mainState") == 0; }, 30)) << "the first launch slides in";
        const int position = intPref("mainPosition");
        ASSERT_GE(position, 0);
        padOnLeft = (position & 1) != 0;
        ASSERT_TRUE(runUntil([this] { return !desktopAtPad(); }, 30)) << "the pad is drawn";
        runFor(1.0); // the first show's pause is over

        // A click on the desktop, on the far side from the pad, slides the pad out.
        input.moveTo(padOnLeft ? screenWidth - 40 : 40, 400);
        runFor(0.1);
        input.click();
        ASSERT_TRUE(runUntil([] { return intPref("mainState") == 1; }, 10));
        ASSERT_TRUE(runUntil([this] { return desktopAtPad(); }, 10)) << "the pad has left the screen";
        runFor(0.5); // past the pause that follows a slide
    }

    int edgeX() const { return padOnLeft ? 0 : screenWidth - 1; }

    bool desktopAtPad() const {
        const auto p = screenPixel(padOnLeft ? padInset : screenWidth - padInset, padY);
        return p.r < 30 && p.g < 30 && p.b < 30;
    }

    Program app;
    XTestDriver input;
    bool padOnLeft = false;
};

TEST_F(EdgeSlide, RestingOnTheEdgeSlidesThePadIn) {
    input.moveTo(edgeX(), 400);
    EXPECT_TRUE(runUntil([] { return intPref("mainState") == 0; }, 10));
    EXPECT_TRUE(runUntil([this] { return !desktopAtPad(); }, 10)) << "the pad is back on screen";
}

TEST_F(EdgeSlide, BrushingTheEdgeLeavesThePadOut) {
    // In and out again at once, as a pointer passing over the edge on its way elsewhere.
    for (int y : {300, 400, 500}) {
        input.moveTo(edgeX(), y);
        input.moveTo(padOnLeft ? screenWidth - 200 : 200, y);
        runFor(0.3);
    }
    runFor(1.0);
    EXPECT_EQ(intPref("mainState"), 1);
    EXPECT_TRUE(desktopAtPad());

    // The edge still answers a rest afterwards: the brush left nothing pending or frozen.
    input.moveTo(edgeX(), 400);
    EXPECT_TRUE(runUntil([] { return intPref("mainState") == 0; }, 10));
}

} // namespace
