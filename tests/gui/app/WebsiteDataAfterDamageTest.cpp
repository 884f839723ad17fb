// The real program with a private workspace whose loopback page keeps a cookie and a stored value: a start on
// pads that were cut short, or on a pad that names its workspace wrongly followed by more starts and saves, must
// leave that workspace's website data where it is, so that once the pads are put back the page is still signed
// in.
#include "gui/app/StoredWorkspaces.hpp"
#include "platform/Paths.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kWorkspace = "PRIVATE_1";

// Reports what it finds ("-" for nothing), then keeps a cookie and a stored value when it found no cookie.
constexpr const char* kPage = R"(<!DOCTYPE html><html><head><title>Kept</title></head><body><script>
const found = (document.cookie || '-') + '_' + (localStorage.getItem('k') || '-');
fetch('/report?' + found);
if (!document.cookie) {
  document.cookie = 'k=secret; max-age=86400; path=/';
  localStorage.setItem('k', 'kept');
  fetch('/set?' + document.cookie);
}
</script></body></html>)";

// Whether a file under the folder holds the text, as UTF-8 or UTF-16 (some engine stores keep text so).
bool heldUnder(const fs::path& folder, const std::string& text) {
    std::string wide;
    for (const char c : text)
        wide += std::string{c, '\0'};
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const std::string bytes = readFile(it->path());
        if (bytes.find(text) != std::string::npos || bytes.find(wide) != std::string::npos) return true;
    }
    return false;
}

// The page on a loopback server, and what it reported.
struct KeptPage {
    LoopbackServer web;
    std::vector<std::string> reports;

    KeptPage() {
        web.serve("/page", LoopbackServer::Response{.body = kPage});
        web.serve("/report", [this](const std::string&, const std::string& query) {
            reports.push_back(query);
            return LoopbackServer::Response{.body = "ok"};
        });
        web.serve("/set", LoopbackServer::Response{.body = "ok"});
    }

    // What the page finds at the next start of the program, which then quits.
    std::string foundAtTheNextStart() {
        reports.clear();
        ProgramUnderTest app;
        EXPECT_TRUE(app.started());
        EXPECT_TRUE(runUntil([&] { return !reports.empty(); }, 60));
        EXPECT_TRUE(app.terminate());
        return reports.empty() ? std::string() : reports.front();
    }
};

TEST(WebsiteDataAfterDamage, APrivateWorkspaceIsStillSignedInOnceItsCutPadsArePutBack) {
    KeptPage page;
    LoopbackServer& web = page.web;
    const auto& reports = page.reports;
    writeWorkspaces({{kWorkspace, "PAD-1", web.url("/page")}}, kWorkspace,
                    [](WorkspacePrefs& prefs) { prefs.privateMode = true; });
    const fs::path store = fs::path(paths::userDataDir()) / TAV_APP_ID / "webkitDataStore" / kWorkspace;

    {
        ProgramUnderTest app;
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(runUntil([&] { return web.hits("/set") > 0; }, 60)) << "the page keeps its cookie";
        ASSERT_TRUE(runUntil([&] { return heldUnder(store, "secret") && heldUnder(store, "kept"); }, 30))
            << "the engine wrote both into the workspace's folder";
        ASSERT_TRUE(app.terminate());
    }
    ASSERT_EQ(reports, (std::vector<std::string>{"-_-"}));
    const std::string pads = readFile(storedDocumentPath("padInfos"));

    writeStoredDocument("padInfos", pads.substr(0, pads.size() / 3));
    {
        ProgramUnderTest app;
        ASSERT_TRUE(app.started());
        // Either the clean-up at the end of the start says it kept every folder, or the folder is gone.
        ASSERT_TRUE(runUntil(
            [&] { return app.outputCount("every website data folder is kept") > 0 || !fs::exists(store); }, 60));
        EXPECT_TRUE(fs::exists(store)) << "the website data of a workspace whose pads could not be read";
        ASSERT_TRUE(app.terminate());
    }

    writeStoredDocument("padInfos", pads);
    EXPECT_EQ(page.foundAtTheNextStart(), "k=secret_kept") << "the page reads its cookie and its stored value";
}

// A pad whose workspace id became a number: the first start leaves it out and says so; a save in each of two
// runs and a third start must not cost its workspace the website data, which the pad finds again once put back.
TEST(WebsiteDataAfterDamage, APadThatLostItsWorkspaceFindsItsSignInAfterThreeStartsWithSaves) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    KeptPage page;
    LoopbackServer& web = page.web;
    web.serve("/other", LoopbackServer::Response{.body = "<!DOCTYPE html><title>Other</title><p>other"});
    // The other workspace is in front: its page is asked for once the start has made the pads and cleaned up.
    writeWorkspaces({{"OTHER_2", "PAD-2", web.url("/other")}, {kWorkspace, "PAD-1", web.url("/page")}}, "OTHER_2",
                    [](WorkspacePrefs& prefs) { prefs.privateMode = prefs.id == kWorkspace; });
    const fs::path store = fs::path(paths::userDataDir()) / TAV_APP_ID / "webkitDataStore" / kWorkspace;

    {
        ProgramUnderTest app;
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(runUntil([&] { return web.hits("/set") > 0; }, 60)) << "the page keeps its cookie";
        ASSERT_TRUE(runUntil([&] { return heldUnder(store, "secret"); }, 30));
        ASSERT_TRUE(app.terminate());
    }
    const std::string pads = readFile(storedDocumentPath("padInfos"));
    auto damaged = nlohmann::json::parse(pads);
    for (std::size_t i = 1; i < damaged.size(); i += 2)
        if (damaged[i]["padID"] == "PAD-1") damaged[i]["workspaceID"] = 5;
    writeStoredDocument("padInfos", damaged);

    for (int start = 1; start <= 3; ++start) {
        const int shown = web.hits("/other");
        ProgramUnderTest app;
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(runUntil([&] { return web.hits("/other") > shown; }, 60)) << "start " << start;
        if (start == 1) {
            ASSERT_TRUE(runUntil([&] { return !notifications.received().empty(); }, 20)) << "the user is told";
            const std::string body = notifications.received().front().body;
            EXPECT_NE(body.find("pads were lost"), std::string::npos) << body;
            EXPECT_NE(body.find("padInfos.unreadable-"), std::string::npos) << "where the copy is: " << body;
        }
        if (start < 3) {
            ProgramUnderTest sender({"tavloren://save" + std::to_string(start) + ".test/x"});
            ASSERT_TRUE(sender.waitExit(20)) << "the address is stored: a save of the pads and the workspaces";
        }
        ASSERT_TRUE(app.terminate());
    }
    EXPECT_EQ(notifications.received().size(), 1u) << "told at the start that lost it only";
    EXPECT_TRUE(heldUnder(store, "secret")) << "the workspace's folder and its cookie after the third start";

    auto restored = nlohmann::json::parse(readFile(storedDocumentPath("padInfos")));
    const auto original = nlohmann::json::parse(pads);
    for (std::size_t i = 0; i + 1 < original.size(); i += 2)
        if (original[i] == "PAD-1") restored.insert(restored.end(), {original[i], original[i + 1]});
    writeStoredDocument("padInfos", restored);
    EXPECT_EQ(page.foundAtTheNextStart(), "k=secret_kept") << "the page put back reads its cookie and its stored value";
}

} // namespace
