// The real program with a private workspace whose loopback page keeps a cookie and a stored value: a start on
// pads that were cut short must leave that workspace's website data where it is, so that once the pads are put
// back the page is still signed in.
#include "gui/app/StoredWorkspaces.hpp"
#include "platform/Paths.hpp"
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

TEST(WebsiteDataAfterDamage, APrivateWorkspaceIsStillSignedInOnceItsCutPadsArePutBack) {
    LoopbackServer web;
    web.serve("/page", LoopbackServer::Response{.body = kPage});
    std::vector<std::string> reports;
    web.serve("/report", [&](const std::string&, const std::string& query) {
        reports.push_back(query);
        return LoopbackServer::Response{.body = "ok"};
    });
    web.serve("/set", LoopbackServer::Response{.body = "ok"});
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
    reports.clear();
    {
        ProgramUnderTest app;
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(runUntil([&] { return !reports.empty(); }, 60));
        EXPECT_EQ(reports.front(), "k=secret_kept") << "the page reads its cookie and its stored value";
        ASSERT_TRUE(app.terminate());
    }
}

} // namespace
