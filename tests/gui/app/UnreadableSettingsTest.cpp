// The real program under Xvfb with a notification server written here, started on stored workspaces whose
// pads cannot be read (the document is a link to itself, which refuses even root, a link to a file that is
// gone, a file of hundreds of megabytes, or a folder stands in its place): it runs, says so once, and leaves
// the pads and the workspaces that belong to them as they were. Pads that are read but do not decode are kept
// as a copy, their workspaces keep every setting out of the sidebar, and the user is told where: all a start
// could not use in one notice, and what it kept aside only once.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/RecordJson.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tav::test;

namespace {

struct InPlace {
    const char* name;
    bool (*place)(const std::string& path);
    const char* said; // in the notice's body
};

void PrintTo(const InPlace& c, std::ostream* out) { *out << c.name; }

class UnreadableSettings : public testing::TestWithParam<InPlace> {};

TEST_P(UnreadableSettings, PadsThatCannotBeReadAreLeftWithTheirWorkspacesAndTheUserIsToldOnce) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    writeWorkspaces({{"w1", "p1", "http://127.0.0.1:9/"}, {"w2", "p2", "http://127.0.0.1:9/b"}}, "w1",
                    [](tav::WorkspacePrefs& prefs) { prefs.privateMode = prefs.id == "w2"; });
    const std::string pads = storedDocumentPath("padInfos");
    ASSERT_EQ(unlink(pads.c_str()), 0);
    ASSERT_TRUE(GetParam().place(pads));
    struct stat placed {};
    ASSERT_EQ(lstat(pads.c_str(), &placed), 0);
    const std::string workspaces = readFile(storedDocumentPath("workspaceInfos"));

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    ASSERT_TRUE(runUntil([&] { return !notifications.received().empty(); }, 20)) << "the user is told";
    const auto notice = notifications.received().front();
    EXPECT_EQ(notice.summary, "Settings cannot be read");
    EXPECT_NE(notice.body.find(pads), std::string::npos) << notice.body;
    EXPECT_NE(notice.body.find(GetParam().said), std::string::npos) << notice.body;

    // The index page opens over the defaults and the pads are saved at quit: neither reaches the documents.
    const std::string item = tray.registrations().back();
    tray.callItem(item, "Activate");
    runFor(1.0);
    EXPECT_TRUE(app.terminate()) << "the program runs on and quits cleanly";
    EXPECT_EQ(notifications.received().size(), 1u);

    struct stat st {};
    ASSERT_EQ(lstat(pads.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode, placed.st_mode) << "the pads' document is left as it was";
    EXPECT_EQ(st.st_mtime, placed.st_mtime);
    EXPECT_EQ(readFile(storedDocumentPath("workspaceInfos")), workspaces) << "with the workspaces of its pads";
    EXPECT_TRUE(storedDocument("globalPrefs")) << "the rest is still saved";
    EXPECT_EQ(storedFocusedWorkspace(), "w1") << "the run started on the index page; the user's workspace stays";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(pads).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("padInfos."), std::string::npos)
            << "no copy of what was not read: " << entry.path();
}

// Sparse: the size is there, the disk holds nothing of it.
bool placeFarTooLarge(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    const bool sized = ftruncate(fd, off_t(1) << 30) == 0;
    close(fd);
    return sized;
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnreadableSettings,
    testing::Values(InPlace{"LinkToItself", [](const std::string& p) { return symlink("padInfos", p.c_str()) == 0; },
                            "Make the file readable"},
                    InPlace{"LinkToAFileThatIsGone",
                            [](const std::string& p) { return symlink("moved-dotfiles/padInfos", p.c_str()) == 0; },
                            "a link that leads to no file"},
                    InPlace{"FarTooLarge", placeFarTooLarge, "far larger than any"},
                    InPlace{"FolderNamedPadInfos", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; },
                            "a folder stands where the file belongs"}),
    [](const testing::TestParamInfo<InPlace>& info) { return std::string(info.param.name); });

TEST(UndecodableSettings, PadsThatDoNotDecodeAreKeptAsACopyTheirWorkspacesKeepEverySettingAndTheUserIsToldWhere) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    writeWorkspaces({{"w1", "p1", "http://127.0.0.1:9/"}, {"w2", "p2", "http://127.0.0.1:9/b"}}, "w1");
    const std::string damaged = "[\"p1\", {\"padID\": \"p1\", \"domainID\": ";
    writeStoredDocument("padInfos", damaged);
    const std::string workspaces = readFile(storedDocumentPath("workspaceInfos"));

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    ASSERT_TRUE(runUntil([&] { return !notifications.received().empty(); }, 20)) << "the user is told";
    EXPECT_TRUE(app.terminate());
    ASSERT_EQ(notifications.received().size(), 1u) << "in one notice";
    const auto notice = notifications.received().front();
    EXPECT_EQ(notice.summary, "Settings could not be used");

    // The copy holds what was stored, and the notice names it; the workspaces were not damaged: every setting stays.
    std::vector<std::string> copies;
    const auto folder = std::filesystem::path(storedDocumentPath("padInfos")).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("padInfos.unreadable-", 0) == 0) copies.push_back(entry.path().string());
        EXPECT_EQ(name.rfind("workspaceInfos.", 0), std::string::npos) << name;
    }
    ASSERT_EQ(copies.size(), 1u) << notice.body;
    EXPECT_EQ(readFile(copies[0]), damaged);
    EXPECT_NE(notice.body.find(copies[0]), std::string::npos) << notice.body;
    EXPECT_NE(notice.body.find("pads were lost"), std::string::npos) << notice.body;
    const auto stored = storedDocument("workspaceInfos");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["workspacePrefs"], nlohmann::json::parse(workspaces)["workspacePrefs"]);
}

TEST(UnreadableSettings, OneNoticeNamesEveryDocumentThatCannotBeRead) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    writeWorkspaces({{"w1", "p1", "http://127.0.0.1:9/"}}, "w1");
    const std::string pads = storedDocumentPath("padInfos");
    const std::string index = storedDocumentPath("indexPagePrefs");
    ASSERT_EQ(unlink(pads.c_str()), 0);
    ASSERT_EQ(symlink("moved-dotfiles/padInfos", pads.c_str()), 0);
    ASSERT_TRUE(placeFarTooLarge(index));

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    ASSERT_TRUE(runUntil([&] { return !notifications.received().empty(); }, 20)) << "the user is told";
    EXPECT_TRUE(app.terminate());
    ASSERT_EQ(notifications.received().size(), 1u) << "in one notice";
    const auto notice = notifications.received().front();
    EXPECT_EQ(notice.summary, "Settings cannot be read");
    for (const std::string& said :
         {pads, std::string("a link that leads to no file"), index, std::string("far larger than any")})
        EXPECT_NE(notice.body.find(said), std::string::npos) << said << " in: " << notice.body;
}

TEST(UndecodableSettings, WorkspacesThatDoNotDecodeKeepEverySettingThatReads) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    // w2 is private and shows badges only; one field of w1 is of the wrong kind, so the document does not decode.
    writeWorkspaces({{"w1", "p1", "http://127.0.0.1:9/"}, {"w2", "p2", "http://127.0.0.1:9/b"}}, "w1",
                    [](tav::WorkspacePrefs& prefs) {
                        prefs.privateMode = prefs.id == "w2";
                        prefs.badgeOnly = prefs.id == "w2";
                    });
    auto workspaces = *storedDocument("workspaceInfos");
    workspaces["workspacePrefs"]["w1"]["playSound"] = "loud";
    writeStoredDocument("workspaceInfos", workspaces);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    ASSERT_TRUE(runUntil([&] { return !notifications.received().empty(); }, 20)) << "the user is told";
    EXPECT_TRUE(app.terminate());
    ASSERT_EQ(notifications.received().size(), 1u) << "in one notice";
    EXPECT_EQ(notifications.received()[0].summary, "Settings could not be used");
    EXPECT_EQ(notifications.received()[0].body.find("private mode"), std::string::npos)
        << "each workspace's own switch read: " << notifications.received()[0].body;

    const auto stored = storedDocument("workspaceInfos");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["workspacePrefs"]["w1"]["privateMode"], false) << "as stored";
    EXPECT_EQ((*stored)["workspacePrefs"]["w2"]["privateMode"], true) << "as stored";
    EXPECT_EQ((*stored)["workspacePrefs"]["w2"]["badgeOnly"], true) << "read from what was stored";
    EXPECT_EQ((*stored)["workspacePrefs"]["w1"]["playSound"], true) << "the field that did not read: the default";
}

// A start on a damaged index page's settings, damaged workspaces and preferences that cannot be read tells all
// of it in one notice; the next start tells only what is still there to mend, for the program wrote sound
// documents in place of those it kept aside.
TEST(DamagedSettings, OneNoticeAStartAndThoseKeptAsideAreNotToldAgain) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    writeWorkspaces({{"w1", "p1", "http://127.0.0.1:9/"}, {"w2", "p2", "http://127.0.0.1:9/b"}}, "w1");
    auto workspaces = *storedDocument("workspaceInfos");
    workspaces["workspacePrefs"]["w1"]["privateMode"] = "loud";
    writeStoredDocument("workspaceInfos", workspaces);
    writeStoredDocument("indexPagePrefs", std::string("{\"searchEngine\": "));
    const std::string global = storedDocumentPath("globalPrefs");
    ASSERT_EQ(unlink(global.c_str()), 0);
    ASSERT_EQ(symlink("moved-dotfiles/globalPrefs", global.c_str()), 0);

    const auto startAndHear = [&] {
        const std::size_t before = notifications.received().size();
        ProgramUnderTest app;
        EXPECT_TRUE(app.started());
        EXPECT_TRUE(runUntil([&] { return notifications.received().size() > before; }, 30)) << "the user is told";
        EXPECT_TRUE(app.terminate());
        const auto received = notifications.received();
        EXPECT_EQ(received.size(), before + 1) << "in one notice";
        return received.back();
    };

    const auto first = startAndHear();
    EXPECT_EQ(first.summary, "Settings could not be used");
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(global).parent_path()))
        for (const char* series : {"indexPagePrefs.unreadable-", "workspaceInfos.unreadable-"})
            if (entry.path().filename().string().rfind(series, 0) == 0) copies.push_back(entry.path().string());
    ASSERT_EQ(copies.size(), 2u) << first.body;
    for (const std::string& said :
         {copies[0], copies[1], global, std::string("a link that leads to no file"), std::string("private mode")})
        EXPECT_NE(first.body.find(said), std::string::npos) << said << " in: " << first.body;
    EXPECT_TRUE(tav::record_json::decodeIndexPagePrefs(readFile(storedDocumentPath("indexPagePrefs"))))
        << "a sound document stands in place of the one kept aside";

    const auto second = startAndHear();
    EXPECT_EQ(second.summary, "Settings cannot be read");
    EXPECT_NE(second.body.find(global), std::string::npos) << second.body;
    for (const char* gone : {"indexPagePrefs", "workspaceInfos", "private"})
        EXPECT_EQ(second.body.find(gone), std::string::npos) << gone << " told again: " << second.body;
}

} // namespace
