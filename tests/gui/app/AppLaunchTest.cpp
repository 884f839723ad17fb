// The real program under Xvfb: what a first launch shows, what a second launch and an address from another
// program do to the running instance, the click elsewhere, and the save on SIGTERM.
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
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

pid_t spawn(std::vector<std::string> args = {}) {
    const std::string path = programPath();
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

bool waitExit(pid_t pid, int& status, double seconds) {
    bool reaped = false;
    return runUntil([&] { return reaped || (reaped = waitpid(pid, &status, WNOHANG) == pid); }, seconds);
}

std::string documentPath(const char* key) {
    return std::string(g_get_user_config_dir()) + "/app.tavloren.Tavloren/defaults/" + key;
}

std::optional<json> document(const char* key) {
    std::ifstream in(documentPath(key));
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string focusedWorkspace() {
    auto prefs = document("globalPrefs");
    return prefs && prefs->contains("currFocusedWorkspace") ? (*prefs)["currFocusedWorkspace"].get<std::string>() : "";
}

int mainState() {
    auto prefs = document("globalPrefs");
    return prefs && prefs->contains("mainState") ? (*prefs)["mainState"].get<int>() : -1;
}

// The stored pads, in stored order.
std::vector<json> storedPads();

std::optional<json> storedPad(const std::string& domainID) {
    for (auto& pad : storedPads())
        if (pad["domainID"] == domainID) return pad;
    return std::nullopt;
}

std::vector<json> storedPads() {
    std::vector<json> out;
    // Stored as id, record, id, record, ...
    if (auto pads = document("padInfos"); pads && pads->is_array())
        for (std::size_t i = 1; i < pads->size(); i += 2)
            out.push_back((*pads)[i]);
    return out;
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

struct Running {
    pid_t pid = spawn();
    ~Running() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitExit(pid, status, 20);
        }
    }
    bool quit() {
        kill(pid, SIGTERM);
        int status = 0;
        const bool ok = waitExit(pid, status, 20) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid = -1;
        return ok;
    }
};

TEST(AppLaunch, FirstLaunchShowsTheIndexPage) {
    Running app;
    ASSERT_TRUE(runUntil([] { return focusedWorkspace() == "_____indexPage"; }, 30));
    const auto pads = storedPads();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]["domainID"], "_____indexPage");
    EXPECT_EQ(mainState(), 0) << "slid in";
    EXPECT_TRUE(runUntil(pageShownAtPad, 60)) << "the index page is drawn in the pad";
    EXPECT_TRUE(app.quit());
}

TEST(AppLaunch, AnAddressFromAnotherLaunchOpensAPadThatTheNextRunRestores) {
    std::string workspace, padID, indexID;
    {
        Running app;
        ASSERT_TRUE(runUntil([] { return focusedWorkspace() == "_____indexPage"; }, 30));
        indexID = storedPad("_____indexPage")->at("padID");
        int status = 0;
        pid_t sender = spawn({"tavloren://example.test/x"});
        ASSERT_TRUE(waitExit(sender, status, 20));
        ASSERT_TRUE(runUntil([] { return storedPads().size() == 2; }, 20));
        const auto pad = *storedPad("example.test");
        EXPECT_EQ(pad["domainID"], "example.test");
        EXPECT_EQ(pad["padURL"], "https://example.test/x");
        workspace = pad["workspaceID"];
        padID = pad["padID"];
        EXPECT_TRUE(runUntil([&] { return focusedWorkspace() == workspace; }, 10));
        ASSERT_TRUE(app.quit());
    }
    Running again;
    ASSERT_TRUE(runUntil(
        [&] {
            auto index = storedPad("_____indexPage");
            return storedPads().size() == 2 && index && index->at("padID") != indexID;
        },
        30))
        << "the index pad is made afresh";
    EXPECT_EQ(storedPad("example.test")->at("padID"), padID);
    EXPECT_EQ(focusedWorkspace(), workspace);
    EXPECT_EQ(mainState(), 0);
}

TEST(AppLaunch, AClickOnTheDesktopSlidesThePadsOutAndASecondLaunchBringsThemBack) {
    Running app;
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

    int status = 0;
    pid_t second = spawn();
    ASSERT_TRUE(waitExit(second, status, 20));
    EXPECT_TRUE(runUntil([] { return mainState() == 0; }, 10));
    EXPECT_TRUE(runUntil([] { return !desktopAtPad(); }, 10));
}

TEST(AppLaunch, SigtermWritesThePadsAgain) {
    Running app;
    ASSERT_TRUE(runUntil([] { return storedPads().size() == 1; }, 30));
    ASSERT_EQ(std::remove(documentPath("padInfos").c_str()), 0);
    EXPECT_TRUE(app.quit());
    EXPECT_EQ(storedPads().size(), 1u);
}

} // namespace
