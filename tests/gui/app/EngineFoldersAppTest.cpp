// The real program with a shared and a private workspace whose loopback pages carry tokens in their addresses,
// quit, and then the test's whole HOME walked byte by byte: where the engine put folders, their modes, and
// which files hold the private workspace's address.
#include "gui/app/StoredWorkspaces.hpp"
#include "platform/Paths.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace tav;
using namespace tav::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSharedToken = "sharedtoken7f3a";
constexpr const char* kPrivateToken = "privatetoken9c1e";
constexpr const char* kPrivateWorkspace = "SECRET_1";

// A page with an icon and a style sheet the HTTP cache keeps, each addressed with the token.
std::string pageWith(const std::string& name, const std::string& token) {
    return "<!DOCTYPE html><html><head><title>" + name + "</title><link rel=\"icon\" href=\"/" + name +
           "-icon.png?token=" + token + "\"><link rel=\"stylesheet\" href=\"/" + name + "-style.css?token=" + token +
           "\"></head><body><p>" + name + "</p><script>localStorage.setItem('seen', location.href);</script>" +
           "</body></html>";
}

// 16 x 16 red PNG.
std::string iconBytes() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68,
        0x36, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xb8, 0x23, 0x22, 0x42,
        0x12, 0x62, 0x18, 0xd5, 0x30, 0xaa, 0x61, 0xf8, 0x6a, 0x00, 0x00, 0x02, 0x71, 0x04, 0x10, 0x15,
        0xdd, 0x01, 0x75, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof(png));
}

void serveSite(LoopbackServer& web, const std::string& name, const std::string& token) {
    const std::map<std::string, std::string> cached{{"Cache-Control", "max-age=86400"}};
    web.serve("/" + name, LoopbackServer::Response{.body = pageWith(name, token)});
    web.serve("/" + name + "-icon.png",
              LoopbackServer::Response{.contentType = "image/png", .body = iconBytes(), .headers = cached});
    web.serve("/" + name + "-style.css",
              LoopbackServer::Response{.contentType = "text/css", .body = "p { color: #123456; }", .headers = cached});
}

bool within(const fs::path& path, const fs::path& folder) {
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Also as UTF-16, the form some engine stores keep text in.
bool holds(const std::string& bytes, const std::string& text) {
    std::string wide;
    for (const char c : text)
        wide += std::string{c, '\0'};
    return bytes.find(text) != std::string::npos || bytes.find(wide) != std::string::npos;
}

TEST(EngineFolders, EveryEngineFolderIsOursAndNothingOutsideThePrivateWorkspaceKeepsItsAddress) {
    LoopbackServer web;
    serveSite(web, "shared", kSharedToken);
    serveSite(web, "private", kPrivateToken);
    // Another host for the private workspace, so its host can be told from the shared one's.
    const std::string privateHost = "localhost:" + std::to_string(web.port());
    const std::string privateURL = "http://" + privateHost + "/private?token=" + kPrivateToken;
    writeWorkspaces({{"SHARED_1", "PAD-SHARED", web.url("/shared?token=") + kSharedToken},
                     {kPrivateWorkspace, "PAD-PRIVATE", privateURL, "localhost"}},
                    "SHARED_1", [](WorkspacePrefs& prefs) { prefs.privateMode = prefs.id == kPrivateWorkspace; });

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    for (const char* path : {"/shared", "/private", "/shared-style.css", "/private-style.css"})
        ASSERT_TRUE(runUntil([&] { return web.hits(path) > 0; }, 60)) << path;
    ASSERT_TRUE(runUntil([&] { return web.hits("/shared-icon.png") > 0 && web.hits("/private-icon.png") > 0; }, 30))
        << "both pages' icons are fetched";
    runFor(2.0); // the engine writes its stores after the loads
    ASSERT_TRUE(app.terminate());

    const fs::path home = getenv("HOME");
    const std::vector<fs::path> ours{paths::appConfigDir(), paths::join(paths::userCacheDir(), TAV_APP_ID),
                                     paths::join(paths::userDataDir(), TAV_APP_ID)};
    // The private workspace's own store, and the documents that describe the workspaces, go with it.
    const fs::path privateStore = ours[2] / "webkitDataStore" / kPrivateWorkspace;
    const std::vector<fs::path> workspaceDocuments{storedDocumentPath("padInfos"),
                                                   storedDocumentPath("workspaceInfos")};
    // Not the program's: the test's window manager, and the system GL driver's shader cache that every GL program
    // shares (their files are still searched below).
    const std::vector<fs::path> othersFolders{home / ".cache" / "openbox", home / ".cache" / "mesa_shader_cache"};

    for (const auto& folder : ours) {
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
    bool sawHttpCache = false, sawPrivateStore = false;
    std::error_code error;
    for (fs::recursive_directory_iterator it(home, error), end; !error && it != end; it.increment(error)) {
        const fs::path path = it->path();
        const bool inOurs = std::any_of(ours.begin(), ours.end(), [&](const auto& f) { return within(path, f); });
        if (it->is_directory() && !it->is_symlink()) {
            // The XDG folders themselves were made by the test's world, not by the program.
            const bool ancestor =
                std::any_of(ours.begin(), ours.end(), [&](const auto& f) { return within(f, path) || f == path; });
            const bool others = std::any_of(othersFolders.begin(), othersFolders.end(),
                                            [&](const auto& f) { return f == path || within(path, f); });
            EXPECT_TRUE(inOurs || ancestor || others) << "a folder outside ours: " << path;
            if (path.filename() == "WebKitCache") {
                sawHttpCache = true;
                struct stat st {};
                ASSERT_EQ(stat(path.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0700u) << path;
            }
            if (path == privateStore) sawPrivateStore = true;
            continue;
        }
        if (!it->is_regular_file() || within(path, privateStore) ||
            std::find(workspaceDocuments.begin(), workspaceDocuments.end(), path) != workspaceDocuments.end())
            continue;
        const std::string bytes = readFile(path);
        EXPECT_FALSE(holds(bytes, kPrivateToken)) << path << " keeps the private workspace's address";
        EXPECT_FALSE(holds(bytes, privateHost)) << path << " keeps the private workspace's host";
        if (!inOurs) {
            EXPECT_FALSE(holds(bytes, kSharedToken)) << path << " keeps a visited address outside ours";
        }
    }
    ASSERT_FALSE(error) << error.message();
    EXPECT_TRUE(sawHttpCache) << "the shared workspace's pages went through the HTTP cache";
    EXPECT_TRUE(sawPrivateStore) << "the private workspace has a store of its own";
}

} // namespace
