// The real program under Xvfb with a tray host written here: Reset chosen from the status item's menu by keys,
// as a person would, and the question that comes up answered with the keyboard. Only its Reset button deletes
// the workspaces; the program then starts again on its own, as on a first launch, and is ended here.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <vector>

#include <X11/keysym.h>

using namespace tav::test;

namespace {

// The process behind a status item registered as "org.kde.StatusNotifierItem-<pid>-<n>".
pid_t pidOfItem(const std::string& item) {
    const std::string prefix = "org.kde.StatusNotifierItem-";
    if (item.rfind(prefix, 0) != 0) return 0;
    return static_cast<pid_t>(std::atol(item.c_str() + prefix.size()));
}

// Gone, or a zombie nobody reaps: the relaunched program is no child of the test.
bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

bool holdsTheWorkspaces() {
    const auto infos = storedDocument("workspaceInfos");
    if (!infos) return false;
    const std::string text = infos->dump();
    return text.find("\"w1\"") != std::string::npos && text.find("\"w2\"") != std::string::npos &&
           storedPads().size() == 2;
}

struct Answer {
    const char* name;
    std::vector<unsigned long> keys;
    bool resets;
};

void PrintTo(const Answer& c, std::ostream* out) { *out << c.name; }

class ResetApp : public testing::TestWithParam<Answer> {
  protected:
    FakeStatusNotifierWatcher tray;
    std::optional<ProgramUnderTest> app;

    void TearDown() override {
        // A relaunched program, started by the one under test, ends with the test.
        for (const std::string& item : tray.registrations()) {
            const pid_t pid = pidOfItem(item);
            if (pid <= 0 || (app && pid == app->pid()) || processEnded(pid)) continue;
            kill(pid, SIGTERM);
            if (!runUntil([pid] { return processEnded(pid); }, 20)) kill(pid, SIGKILL);
        }
    }
};

TEST_P(ResetApp, OnlyTheQuestionsResetButtonDeletesTheWorkspaces) {
    ASSERT_TRUE(tray.start());
    writeWorkspaces({{"w1", "p1", "http://127.0.0.1:9/"}, {"w2", "p2", "http://127.0.0.1:9/b"}}, "w1");
    app.emplace();
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    ASSERT_TRUE(holdsTheWorkspaces());

    // Preferences... > Reset Tavloren in the status item's menu.
    XTestDriver input;
    input.moveTo(600, 300);
    const std::set<unsigned long> before = dialogWindows();
    tray.callItem(tray.registrations().back(), "ContextMenu");
    ASSERT_TRUE(runUntil([] { return shownMenus() == 1; }, 30)) << "the status item's menu shows";
    for (int i = 0; i < 3; ++i)
        input.key(XK_Down);
    input.key(XK_Right);
    ASSERT_TRUE(runUntil([] { return shownMenus() == 2; }, 30)) << "the preferences submenu shows";
    // Keyboard Shortcut, four switches, four more, Clear Cache, Clear Cookies, then Reset Tavloren.
    for (int i = 0; i < 11; ++i)
        input.key(XK_Down);
    input.key(XK_Return);
    ASSERT_TRUE(runUntil([] { return shownMenus() == 0; }, 30));

    std::optional<unsigned long> question;
    ASSERT_TRUE(runUntil(
        [&] {
            for (unsigned long w : dialogWindows())
                if (!before.count(w)) question = w;
            return question.has_value();
        },
        30))
        << "a question comes up";
    EXPECT_TRUE(holdsTheWorkspaces()) << "nothing is deleted before the answer";
    activateWindow(*question);
    ASSERT_TRUE(runUntil([&] { return activeWindow() == *question; }, 20)) << "the question has the focus";

    for (unsigned long key : GetParam().keys)
        input.key(key);
    if (!GetParam().resets) {
        ASSERT_TRUE(runUntil([&] { return !clientWindows().count(*question); }, 20)) << "the question closes";
        EXPECT_TRUE(app->terminate()) << "the program runs on and quits cleanly";
        EXPECT_TRUE(holdsTheWorkspaces());
        EXPECT_EQ(tray.registrations().size(), 1u) << "no second start";
        return;
    }
    EXPECT_TRUE(app->waitExit(20)) << "the program leaves to start again";
    ASSERT_TRUE(runUntil([&] { return tray.registrations().size() == 2; }, 60)) << "and starts again";
    EXPECT_FALSE(holdsTheWorkspaces());
    const auto infos = storedDocument("workspaceInfos");
    const std::string text = infos ? infos->dump() : "";
    EXPECT_EQ(text.find("\"w1\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"w2\""), std::string::npos) << text;
    for (const auto& pad : storedPads())
        EXPECT_TRUE(pad.value("padID", "") != "p1" && pad.value("padID", "") != "p2") << pad.dump();
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetApp,
                         testing::Values(Answer{"Escape", {XK_Escape}, false},
                                         // Cancel is the default button.
                                         Answer{"ReturnTakesTheDefault", {XK_Return}, false},
                                         Answer{"ResetButton", {XK_Tab, XK_space}, true}),
                         [](const testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

} // namespace
