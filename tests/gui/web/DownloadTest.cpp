// Downloads in real WebKit under Xvfb: a pad's view fetches attachments from a loopback server, a save panel
// the test scripts answers, and the files in a temporary folder are what the user would find.
#include "platform/GOwned.hpp"
#include "support/FolderLimits.hpp"
#include "support/LogCapture.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/TempDir.hpp"
#include "support/WebPadFixture.hpp"
#include "web/pad/PadWebView.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>

#include <glib/gstdio.h>

using namespace tav;
using namespace tav::test;

namespace {

// Every download the engine starts in a context, and how each ended.
struct DownloadWatch {
    int started = 0;
    int finished = 0;
    int failed = 0;
    // Cancels each download when its first bytes were written, as quitting in the middle would.
    bool cancelOnData = false;

    // The handlers keep a plain pointer to this object and are never disconnected, so it must stay
    // in place for as long as the context can report downloads. Call it before the first load, or
    // earlier downloads go uncounted.
    void watch(WebKitWebContext* context) {
        g_signal_connect(
            context, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* d, DownloadWatch* self) {
                ++self->started;
                // A failed download reports "finished" as well.
                g_signal_connect(d, "failed", G_CALLBACK(+[](WebKitDownload*, GError*, DownloadWatch* w) {
                                     ++w->failed;
                                     // Takes back in advance the "finished" that will follow. A
                                     // failed download goes to failed 1 and finished -1, then
                                     // finished returns to 0.
                                     --w->finished;
                                 }),
                                 self);
                g_signal_connect(d, "finished", G_CALLBACK(+[](WebKitDownload*, DownloadWatch* w) { ++w->finished; }),
                                 self);
                // Read when the download starts, so a test has to set the flag before it loads
                // anything.
                if (self->cancelOnData)
                    g_signal_connect(d, "received-data", G_CALLBACK(+[](WebKitDownload* running, guint64, gpointer) {
                                         webkit_download_cancel(running);
                                     }),
                                     nullptr);
            }),
            this);
    }
    // For a failed download the sum stays at 0 between the two signals and becomes 1 with
    // "finished", so waiting on it means waiting for the real end.
    int ended() const { return finished + failed; }
};

// Members declared before the view outlive it: the server, the folder and the watch are still
// there while it shuts down.
class DownloadTest : public testing::Test, public WebPadFixture<> {
  protected:
    LoopbackServer server;
    TempDir folder;
    DownloadWatch watch;
    GtkWidget* window = nullptr;
    std::unique_ptr<PadWebView> view;

    // The length is given because a zero byte follows the first 11 characters, where a plain C
    // string would end. With the 0x01 and 0xff bytes, the content also shows up any treatment as
    // text.
    const std::string bytes = std::string("first line\n\0\x01\xff binary tail", 26);

    void SetUp() override {
        records.pads["pad-1"] = WebPadInfo{"app.example", "ws", true};
        records.workspaces["ws"] = WebWorkspacePrefs{};
        records.addRecipe("app.example");
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 600, 400);
        view = std::make_unique<PadWebView>(environment(), "pad-1", "app.example");
        // The tests run on a virtual display, so drawing does not depend on a graphics device.
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view->engineView()),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        gtk_container_add(GTK_CONTAINER(window), view->rootWidget());
        gtk_widget_show_all(window);
        // Connected before any test loads a page, so the counts start with the first download.
        watch.watch(webkit_web_view_get_context(view->engineView()));
        // The panel picks the proposed name inside the test's folder.
        prompts.panel.choose = [this](const std::string& name) { return folder.file(name); };
    }
    void TearDown() override {
        // The view goes while the window that contains its widget still exists.
        view.reset();
        gtk_widget_destroy(window);
    }

    void serveAttachment(const std::string& path, const std::string& disposition) {
        // A generic binary type together with the disposition header makes the engine download the
        // response and not show it.
        server.serve(path, LoopbackServer::Response{.contentType = "application/octet-stream",
                                                    .body = bytes,
                                                    .headers = {{"Content-Disposition", disposition}}});
    }

    // A body far longer than what the server sends before it drops the connection.
    void serveCutAttachment(const std::string& path, const std::string& name, bool hang = false) {
        // The server stops after 16 KiB of 256 KiB, so the engine always has part of the body but
        // never all of it. With `hang` the connection stays open after that, and the transfer ends
        // only when someone cancels it.
        server.serve(path, LoopbackServer::Response{
                               .contentType = "application/octet-stream",
                               .body = std::string(256 * 1024, 'b'),
                               .headers = {{"Content-Disposition", "attachment; filename=\"" + name + "\""}},
                               .cutAfter = 16 * 1024,
                               .hangAfterCut = hang});
    }

    const std::vector<DesktopNotification>& notices() const { return prompts.notifier.shown; }

    // Lists everything in the folder, so a temporary or half-written file left beside the target
    // fails a comparison.
    std::vector<std::string> folderEntries() const { return entriesOf(folder.path()); }
    static std::vector<std::string> entriesOf(const std::string& path) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        // A directory is read in no fixed order, so the names are sorted to compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DownloadTest, AttachmentLandsWithItsExactBytesUnderTheProposedName) {
    // The %20 has to arrive in the panel as a space, so the proposed name is "quarterly
    // report.bin".
    serveAttachment("/report", "attachment; filename=\"quarterly%20report.bin\"");
    view->load(server.url("/report"));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));

    EXPECT_EQ(watch.finished, 1);
    EXPECT_EQ(prompts.panel.proposed, std::vector<std::string>{"quarterly report.bin"});
    EXPECT_EQ(readFile(folder.file("quarterly report.bin")), bytes);
    EXPECT_EQ(prompts.host.shown, std::vector<std::string>{"pad-1"}) << "the pad's workspace comes forward";
    // One pause and one resume: the pair has to balance once the panel has been answered.
    EXPECT_EQ(prompts.host.pauses, 1);
    EXPECT_EQ(prompts.host.resumes, 1);
}

TEST_F(DownloadTest, ClosedPanelLeavesNoFile) {
    // Without a chooser the panel gives no path, as when the user closes it.
    prompts.panel.choose = nullptr;
    serveAttachment("/report", "attachment; filename=\"report.bin\"");
    view->load(server.url("/report"));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));

    // A download given up at the panel ends as a failed one for the engine.
    EXPECT_EQ(watch.failed, 1);
    EXPECT_EQ(prompts.panel.proposed.size(), 1u);
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(DownloadTest, EscapedPathInTheNameLandsAsOneFileInsideTheChosenFolder) {
    // The engine drops a plain "../" itself; escaped slashes reach us and decode to a path.
    serveAttachment("/evil", "attachment; filename=\"..%2F..%2Fx\"");
    view->load(server.url("/evil"));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));

    EXPECT_EQ(watch.finished, 1);
    // The name decodes to "../../x", of which only the last part is kept. The bytes are then
    // looked for in the chosen folder itself.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"x"});
    EXPECT_EQ(readFile(folder.file("x")), bytes);
}

TEST_F(DownloadTest, FileTheUserChoseToReplaceIsReplaced) {
    writeFile(folder.file("report.bin"), "the user's own text");
    serveAttachment("/report", "attachment; filename=\"report.bin\"");
    view->load(server.url("/report"));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));

    EXPECT_EQ(watch.finished, 1);
    EXPECT_EQ(readFile(folder.file("report.bin")), bytes);
    // One entry means that the old file was replaced under its own name, with no renamed copy or
    // temporary file beside it.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"report.bin"});
}

TEST_F(DownloadTest, SecondDownloadWhileThePanelIsOpenIsCancelled) {
    serveAttachment("/one", "attachment; filename=\"one.bin\"");
    serveAttachment("/two", "attachment; filename=\"two.bin\"");
    server.serve("/page", LoopbackServer::Response{.body = "<html><body>downloads</body></html>"});
    view->load(server.url("/page"));
    // The page has finished loading before the downloads begin, so each of them comes from a
    // direct request and not from a navigation.
    ASSERT_TRUE(runUntil([&] { return !webkit_web_view_is_loading(view->engineView()); }, 30));

    // Keeps the panel unanswered, so the first download is still waiting for its path when the
    // second one starts.
    prompts.panel.hold = true;
    webkit_web_view_download_uri(view->engineView(), server.url("/one").c_str());
    ASSERT_TRUE(runUntil([&] { return prompts.panel.proposed.size() == 1; }, 30));
    webkit_web_view_download_uri(view->engineView(), server.url("/two").c_str());
    ASSERT_TRUE(runUntil([&] { return watch.failed == 1; }, 30)) << "the second one is cancelled at once";
    // Still one proposal: the second download was turned away without opening a panel of its own.
    EXPECT_EQ(prompts.panel.proposed.size(), 1u);

    prompts.panel.release();
    // Two ends, one failed and one finished: cancelling the second must not have disturbed the
    // first.
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 2; }, 30));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"one.bin"});
}

// Whole downloads whose announced length is not the count of bytes that land, or that announce none: each
// lands as it came and nothing is told.
struct WholeCase {
    const char* name;
    // A plain function pointer, so the lambdas below may capture nothing and get the server and
    // the bytes as arguments.
    void (*serve)(LoopbackServer& server, const std::string& bytes);
    // Either the attachment itself or a page whose script starts the download once it has loaded.
    const char* path;
};

// Gives failure messages the case's name; GoogleTest would otherwise print the raw bytes of the
// struct.
void PrintTo(const WholeCase& c, std::ostream* out) { *out << c.name; }

std::string gzipped(const std::string& bytes) {
    GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP, 9);
    // Everything is converted in one call, so the buffer has to hold the whole result. The 1024
    // spare bytes matter for short input, which the gzip header and trailer make longer than it
    // was.
    std::string out(bytes.size() + 1024, '\0');
    gsize read = 0, written = 0;
    g_converter_convert(G_CONVERTER(compressor), bytes.data(), bytes.size(), out.data(), out.size(),
                        G_CONVERTER_INPUT_AT_END, &read, &written, nullptr);
    g_object_unref(compressor);
    // Cuts the buffer down to what was written; unused zeros would otherwise be served as part of
    // the body.
    out.resize(written);
    return out;
}

// A page that downloads the bytes itself through a link with a "download" name.
void serveLinkPage(LoopbackServer& server, const std::string& href) {
    // `href` goes into the script as an expression and not as text. A plain address therefore
    // brings its own quotes, while a call such as URL.createObjectURL(...) goes in bare.
    server.serve("/page", LoopbackServer::Response{.body = "<html><body><script>"
                                                           "const a = document.createElement('a');"
                                                           "a.href = " +
                                                           href +
                                                           "; a.download = 'report.bin';"
                                                           "document.body.appendChild(a); a.click();"
                                                           "</script></body></html>"});
}

class WholeDownload : public DownloadTest, public testing::WithParamInterface<WholeCase> {};

TEST_P(WholeDownload, LandsWithItsExactBytesAndNothingIsTold) {
    GetParam().serve(server, bytes);
    view->load(server.url(GetParam().path));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));
    // A notice could come after the download has ended, so the loop runs on before the list is
    // checked for being empty.
    runFor(0.2);

    EXPECT_EQ(watch.finished, 1);
    EXPECT_EQ(readFile(folder.file("report.bin")), bytes);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"report.bin"});
    // The message reads the first notice only when the check has failed, and then there is one.
    EXPECT_TRUE(notices().empty()) << notices()[0].body;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WholeDownload,
    testing::Values(
        // The length announced is that of the coded body; what lands is decoded.
        WholeCase{"CodedBody",
                  [](LoopbackServer& server, const std::string& bytes) {
                      server.serve("/report",
                                   LoopbackServer::Response{
                                       .contentType = "application/octet-stream",
                                       .body = gzipped(bytes),
                                       .headers = {{"Content-Disposition", "attachment; filename=\"report.bin\""},
                                                   {"Content-Encoding", "gzip"}}});
                  },
                  "/report"},
        WholeCase{
            "DataAddress",
            [](LoopbackServer& server, const std::string& bytes) {
                // The wrapper frees the string that GLib allocated. Base64 has no quote
                // characters, so the text fits between the single quotes of the script.
                const GChars encoded(g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
                serveLinkPage(server, "'data:application/octet-stream;base64," + std::string(encoded.get()) + "'");
            },
            "/page"},
        WholeCase{"BlobAddress",
                  [](LoopbackServer& server, const std::string& bytes) {
                      const GChars encoded(
                          g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
                      // atob() yields one character for each byte and charCodeAt() turns it back
                      // into a number. Passing the string straight to the Blob would encode it as
                      // UTF-8, where 0xff becomes two bytes.
                      serveLinkPage(server, "URL.createObjectURL(new Blob([Uint8Array.from(atob('" +
                                                std::string(encoded.get()) + "'), c => c.charCodeAt(0))]))");
                  },
                  "/page"}),
    [](const testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

const std::string theirs = "the user's own text";

TEST_F(DownloadTest, ReplacedFileSurvivesAConnectionDroppedMidBody) {
    writeFile(folder.file("report.bin"), theirs);
    serveCutAttachment("/report", "report.bin");
    view->load(server.url("/report"));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));

    EXPECT_EQ(watch.failed, 1);
    // The old text surviving means that the target is not touched until the whole body is there.
    EXPECT_EQ(readFile(folder.file("report.bin")), theirs);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"report.bin"}) << "nothing half-written is left beside it";
}

TEST_F(DownloadTest, ReplacedFileSurvivesADownloadCancelledMidBody) {
    writeFile(folder.file("report.bin"), theirs);
    // The server holds the connection open after the cut, so the cancellation is what ends this
    // download and not a dropped connection.
    serveCutAttachment("/report", "report.bin", true);
    watch.cancelOnData = true;
    view->load(server.url("/report"));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));

    EXPECT_EQ(watch.failed, 1);
    EXPECT_EQ(readFile(folder.file("report.bin")), theirs);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"report.bin"});
    EXPECT_TRUE(notices().empty()) << "a cancelled download is no failure to tell";
}

TEST_F(DownloadTest, DroppedConnectionIsToldOnceNamingTheFileAndLoggedWithoutTheQuery) {
    // Created before the load, so it covers everything logged about this download.
    LogCapture log;
    serveCutAttachment("/report", "report.bin");
    // The query carries a made-up secret. The log has to name the address without it, which the
    // last two checks cover from both sides.
    view->load(server.url("/report?token=s3cret"));
    ASSERT_TRUE(runUntil([&] { return !notices().empty(); }, 30)) << "the failure is told";
    runUntil([&] { return watch.ended() == 1; }, 30);
    // Leaves time for a second notice, so the count of one means told once and not merely told so
    // far.
    runFor(0.5);

    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].title, "Download failed");
    EXPECT_NE(notices()[0].body.find("report.bin"), std::string::npos) << notices()[0].body;
    EXPECT_TRUE(folderEntries().empty());
    EXPECT_TRUE(log.contains("download of " + server.url("/report") + " to " + folder.file("report.bin") + " failed"));
    EXPECT_FALSE(log.contains("s3cret"));
}

TEST_F(DownloadTest, FolderWithoutWritePermissionIsToldAndKeepsNothing) {
    const std::string locked = folder.file("locked");
    // Mode 0500 lets the owner list and enter the folder but create nothing in it.
    ASSERT_EQ(g_mkdir(locked.c_str(), 0500), 0);
    // A process with root's rights ignores the mode bits, and then the refusal under test would
    // not happen.
    if (!obeyFolderPermissions()) GTEST_SKIP() << "this process writes into any folder";
    prompts.panel.choose = [&](const std::string& name) { return locked + "/" + name; };
    serveAttachment("/report", "attachment; filename=\"report.bin\"");
    view->load(server.url("/report"));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));
    runFor(0.5);

    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].body.find("report.bin"), std::string::npos) << notices()[0].body;
    // The notice has to carry the system's own reason, here the text for a denied permission.
    EXPECT_NE(notices()[0].body.find(g_strerror(EACCES)), std::string::npos) << notices()[0].body;
    EXPECT_TRUE(entriesOf(locked).empty());
    // Gives back the right to write, so that the folder can be cleaned up like any other.
    g_chmod(locked.c_str(), 0700);
}

// The disk is mounted before the engine starts its processes, so the one that writes downloads sees it too.
class FullDiskDownloadTest : public DownloadTest {
  protected:
    std::string small;
    // Destroyed before the folder it is mounted in, since members of the derived class go before
    // those of the base.
    std::optional<SmallDisk> disk;

    void SetUp() override {
        small = folder.file("small");
        ASSERT_EQ(g_mkdir(small.c_str(), 0700), 0);
        disk.emplace(small, 64 * 1024);
        // Skipping returns before the base SetUp() has run, so there is then no view and no
        // window.
        if (!disk->mounted()) GTEST_SKIP() << "no file system can be mounted here";
        DownloadTest::SetUp();
    }
    void TearDown() override {
        // A missing view tells that the set-up was skipped, and the base would then destroy a
        // window that was never made.
        if (view) DownloadTest::TearDown();
    }
};

TEST_F(FullDiskDownloadTest, FullDiskKeepsTheReplacedFileAndIsTold) {
    writeFile(small + "/report.bin", theirs);
    prompts.panel.choose = [&](const std::string& name) { return small + "/" + name; };
    // The body of 1 MiB is sixteen times the size of the 64 KiB disk, so writing has to fail part
    // of the way through.
    server.serve("/report",
                 LoopbackServer::Response{.contentType = "application/octet-stream",
                                          .body = std::string(1024 * 1024, 'f'),
                                          .headers = {{"Content-Disposition", "attachment; filename=report.bin"}}});
    view->load(server.url("/report"));
    ASSERT_TRUE(runUntil([&] { return watch.ended() == 1; }, 30));
    runFor(0.5);

    EXPECT_EQ(watch.failed, 1);
    EXPECT_EQ(readFile(small + "/report.bin"), theirs);
    // The partial file has to be gone as well, or it would go on filling the user's disk.
    EXPECT_EQ(entriesOf(small), std::vector<std::string>{"report.bin"});
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].body.find("report.bin"), std::string::npos) << notices()[0].body;
}

} // namespace
