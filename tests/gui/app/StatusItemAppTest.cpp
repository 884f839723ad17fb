// The real program's status item under a tray host written here: the host's icon is a window of this process,
// so a real click on it reaches the program both as an outside click and, after the release, as Activate.
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <nlohmann/json.hpp>

#include <csignal>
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

struct Running {
    pid_t pid = -1;
    Running() {
        const std::string path = programPath();
        pid = fork();
        if (pid == 0) {
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Running() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        bool reaped = false;
        int status = 0;
        runUntil([&] { return reaped || (reaped = waitpid(pid, &status, WNOHANG) == pid); }, 20);
    }
};

// 0 slid in, 1 slid out, -1 not stored yet.
int mainState() {
    std::ifstream in(std::string(g_get_user_config_dir()) + "/app.tavloren.Tavloren/defaults/globalPrefs");
    if (!in) return -1;
    std::stringstream text;
    text << in.rdbuf();
    auto prefs = json::parse(text.str(), nullptr, false);
    if (prefs.is_discarded() || !prefs.contains("mainState")) return -1;
    return prefs["mainState"].get<int>();
}

TEST(StatusItemApp, OneClickOnTheHostsIconSlidesOutOnceAndTheNextSlidesIn) {
    Gtk::Main::init_gtkmm_internals();
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    Gtk::Window icon(Gtk::WINDOW_POPUP);
    icon.set_default_size(24, 24);
    icon.move(40, 400);
    icon.show();

    Running app;
    ASSERT_TRUE(runUntil([&] { return !watcher.registrations().empty(); }, 30));
    ASSERT_TRUE(runUntil([] { return mainState() == 0; }, 30));
    runFor(1.0); // the show's pause is over
    const std::string item = watcher.registrations().back();

    XTestDriver input;
    input.moveTo(52, 412);
    runFor(0.1);
    // The host answers the release after the program's outside-click slide-out has run.
    input.click();
    runFor(0.1);
    watcher.callItem(item, "Activate");
    ASSERT_TRUE(runUntil([] { return mainState() == 1; }, 10));
    runFor(1.0);
    EXPECT_EQ(mainState(), 1) << "the same click must not slide the pads back in";

    input.click();
    watcher.callItem(item, "Activate");
    EXPECT_TRUE(runUntil([] { return mainState() == 0; }, 10));
}

} // namespace
