// The real program under Xvfb: a pad's page from a loopback server downloads a file named like one in the
// user's home folder. The desktop's save dialog comes up, driven by keys as a person would; the user's file
// survives until the user confirms replacing it.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/RecordJson.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/TempDir.hpp"
#include "support/XTestDriver.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include <X11/keysym.h>

using namespace tav::test;

namespace {

constexpr const char* workspaceID = "FILES_4242";
const std::string downloaded = "the server's report\n";

std::set<std::string> homeFiles() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(g_get_home_dir()))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

class DownloadApp : public testing::Test {
  protected:
    FakeNotificationServer notifications;
    LoopbackServer web;
    // The server drops the connection after this many bytes of the report.
    std::optional<std::size_t> reportCut;
    // The status line's protocol of a cut report.
    std::string reportProtocol = "HTTP/1.1";
    // The file name in the report's Content-Disposition, as the page's server sends it.
    std::string reportName = "report.txt";
    std::optional<ProgramUnderTest> app;
    std::string mine = std::string(g_get_home_dir()) + "/report.txt";
    std::set<unsigned long> before;

    void SetUp() override {
        ASSERT_TRUE(notifications.start());
        writeFile(mine, "the user's own notes\n");
        web.serve("/report", LoopbackServer::Response{
                                 .contentType = "text/plain",
                                 .body = reportCut ? std::string(256 * 1024, 'r') : downloaded,
                                 .headers = {{"Content-Disposition", "attachment; filename=\"" + reportName + "\""}},
                                 .cutAfter = reportCut,
                                 .cutProtocol = reportProtocol});
        web.serve("/files", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><head><title>Files</title>
<script>window.addEventListener("load", () => setTimeout(() => { location.href = "/report"; }, 500));</script>
</head><body>files</body></html>)"});

        writeWorkspaces({{workspaceID, "PAD-FILES-1", web.url("/files")}}, workspaceID,
                        [](tav::WorkspacePrefs& prefs) { prefs.autoRefresh.reset(); });

        app.emplace();
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(runUntil([this] { return web.hits("/files") > 0; }, 60)) << "the pad loads its page";
        before = clientWindows();
        ASSERT_TRUE(runUntil([this] { return web.hits("/report") > 0; }, 30)) << "the page starts its download";
    }

    // The save dialog: the one window that came up with the download, given the focus.
    std::optional<unsigned long> saveDialog() {
        std::optional<unsigned long> dialog;
        runUntil(
            [&] {
                for (unsigned long w : clientWindows())
                    if (!before.count(w)) dialog = w;
                return dialog.has_value();
            },
            30);
        if (dialog) {
            activateWindow(*dialog);
            runUntil([&] { return activeWindow() == *dialog; }, 20);
        }
        return dialog;
    }
};

TEST_F(DownloadApp, ClosingTheSaveDialogKeepsTheUsersFileAndSavesNothing) {
    ASSERT_TRUE(saveDialog()) << "a save dialog asks where the download goes";
    EXPECT_EQ(readFile(mine), "the user's own notes\n");

    XTestDriver input;
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([this] { return clientWindows() == before; }, 20)) << "the dialog closes";
    runFor(1.0);
    EXPECT_EQ(readFile(mine), "the user's own notes\n");
    EXPECT_EQ(homeFiles(), std::set<std::string>{"report.txt"});
}

TEST_F(DownloadApp, TheUsersFileIsReplacedOnlyAfterTheDialogsReplaceQuestion) {
    ASSERT_TRUE(saveDialog()) << "a save dialog asks where the download goes";
    const std::set<unsigned long> withDialog = clientWindows();
    XTestDriver input;
    // Save under the proposed name: the dialog asks whether to replace the existing file.
    input.key(XK_Return);
    std::optional<unsigned long> question;
    ASSERT_TRUE(runUntil(
        [&] {
            for (unsigned long w : clientWindows())
                if (!withDialog.count(w)) question = w;
            return question && activeWindow() == *question;
        },
        30))
        << "the question comes up with the focus";
    EXPECT_EQ(readFile(mine), "the user's own notes\n") << "nothing is replaced before the answer";
    input.key(XK_Return);
    EXPECT_TRUE(runUntil([this] { return readFile(mine) == downloaded; }, 30));
    EXPECT_EQ(homeFiles(), std::set<std::string>{"report.txt"});
}

// The server announces the whole report and sends part of it: a dropped HTTP/1.1 connection ends in an error,
// an HTTP/1.0 server's close ends the body cleanly and only the announced length tells it was cut.
struct CutCase {
    const char* name;
    const char* protocol;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class DroppedDownloadApp : public DownloadApp, public testing::WithParamInterface<CutCase> {
  protected:
    DroppedDownloadApp() {
        reportCut = 4096;
        reportProtocol = GetParam().protocol;
    }
};

TEST_P(DroppedDownloadApp, TheReplacedFileSurvivesADroppedConnectionAndTheUserIsTold) {
    ASSERT_TRUE(saveDialog()) << "a save dialog asks where the download goes";
    const std::size_t withDialog = clientWindows().size();
    XTestDriver input;
    input.key(XK_Return);
    ASSERT_TRUE(runUntil([&] { return clientWindows().size() > withDialog; }, 20)) << "the replace question";
    runFor(0.5);
    input.key(XK_Return);
    ASSERT_TRUE(runUntil([this] { return !notifications.received().empty(); }, 30)) << "the failure is told";

    EXPECT_EQ(readFile(mine), "the user's own notes\n");
    EXPECT_EQ(homeFiles(), std::set<std::string>{"report.txt"}) << "nothing half-written is left beside it";
    runFor(1.0);
    ASSERT_EQ(notifications.received().size(), 1u);
    EXPECT_EQ(notifications.received()[0].summary, "Download failed");
    EXPECT_NE(notifications.received()[0].body.find("report.txt"), std::string::npos)
        << notifications.received()[0].body;
}

INSTANTIATE_TEST_SUITE_P(Servers, DroppedDownloadApp,
                         testing::Values(CutCase{"ConnectionDropped", "HTTP/1.1"},
                                         CutCase{"ClosedCleanlyByAnOldServer", "HTTP/1.0"}),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// The page's name as the server sends it, and the name the file lands under once the dialog's proposal is
// taken.
struct NameCase {
    const char* name;
    std::string sent;
    std::string landed;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class PageNamedDownloadApp : public DownloadApp, public testing::WithParamInterface<NameCase> {
  protected:
    PageNamedDownloadApp() { reportName = GetParam().sent; }
    // The home folder is the run's: the next case counts its files.
    void TearDown() override { std::remove((std::string(g_get_home_dir()) + "/" + GetParam().landed).c_str()); }
};

TEST_P(PageNamedDownloadApp, TheFileLandsUnderTheSafeNameTheDialogProposed) {
    ASSERT_TRUE(saveDialog()) << "a save dialog asks where the download goes";
    XTestDriver input;
    input.key(XK_Return);
    const std::string landed = std::string(g_get_home_dir()) + "/" + GetParam().landed;
    EXPECT_TRUE(runUntil([&] { return readFile(landed) == downloaded; }, 30));
    EXPECT_EQ(homeFiles(), (std::set<std::string>{GetParam().landed, "report.txt"}));
    EXPECT_EQ(readFile(mine), "the user's own notes\n");
    EXPECT_TRUE(notifications.received().empty()) << notifications.received()[0].body;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PageNamedDownloadApp,
    testing::Values(
        // A path out of the folder, a hidden name and a line break, escaped as pages send them.
        NameCase{"NoPathHiddenNameOrLineBreak", "..%2F.evil%0Aname.txt", "evil_name.txt"},
        // Cut to the longest name a folder takes, which leaves the files written beside it no room of their own.
        NameCase{"CutToTheLongestAFolderTakes", std::string(300, 'n') + ".txt", std::string(251, 'n') + ".txt"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// GTK asks its own questions over the save dialog in a loop of their own; a SIGTERM still ends the program,
// which saves its pads on the way out and replaces nothing.
struct QuestionCase {
    const char* name;
    bool longName; // a name too long for the file system instead of the existing file's
};

void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

class QuestionOverTheSaveDialog : public DownloadApp, public testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionOverTheSaveDialog, SigtermStillQuitsAndSavesThePads) {
    ASSERT_TRUE(saveDialog()) << "a save dialog asks where the download goes";
    const std::set<unsigned long> withDialog = clientWindows();
    XTestDriver input;
    if (GetParam().longName) {
        input.key(XK_a, {XK_Control_L});
        for (int i = 0; i < 300; ++i)
            input.key(XK_x);
    }
    input.key(XK_Return);
    ASSERT_TRUE(runUntil(
        [&] {
            for (unsigned long w : clientWindows())
                if (!withDialog.count(w)) return true;
            return false;
        },
        30))
        << "GTK's question is up";

    ASSERT_EQ(std::remove(storedDocumentPath("padInfos").c_str()), 0);
    EXPECT_TRUE(app->terminate(20)) << "the program quits with the question open";
    EXPECT_EQ(storedPads().size(), 1u) << "and saves what it holds";
    EXPECT_EQ(readFile(mine), "the user's own notes\n");
}

INSTANTIATE_TEST_SUITE_P(Questions, QuestionOverTheSaveDialog,
                         testing::Values(QuestionCase{"ReplaceTheFile", false}, QuestionCase{"NameTooLong", true}),
                         [](const testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

} // namespace
