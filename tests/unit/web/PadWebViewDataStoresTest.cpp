// Per-workspace website data folders: the store cache, removal, pruning against the stored pads, and ids
// that must never become paths.
#include "web/stores/PadWebViewDataStores.hpp"
#include "support/TempDir.hpp"

#include <glib-object.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tav;
namespace fs = std::filesystem;

namespace {

class DataStores : public testing::Test {
  protected:
    test::TempDir dir;
    std::string root = dir.file("webkitDataStore");
    std::vector<std::string> madeFor;
    PadWebViewDataStores stores{root, [this](const std::string& folder) {
                                    madeFor.push_back(folder);
                                    // A stand-in object: engine contexts need a display.
                                    return adoptWebContext(
                                        reinterpret_cast<WebKitWebContext*>(g_object_new(G_TYPE_OBJECT, nullptr)));
                                }};

    void makeItem(const std::string& name, bool folder) {
        fs::create_directories(root);
        if (folder) {
            fs::create_directories(root + "/" + name);
            test::writeFile(root + "/" + name + "/data", "x");
        } else {
            test::writeFile(root + "/" + name, "x");
        }
    }
};

TEST_F(DataStores, SameStoreWithinRunAndFreshOneAfterRemove) {
    WebContextPtr first = stores.dataStoreForWorkspace("ws1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), stores.dataStoreForWorkspace("ws1").get());
    EXPECT_NE(first.get(), stores.dataStoreForWorkspace("ws2").get());
    EXPECT_EQ(madeFor, (std::vector<std::string>{root + "/ws1", root + "/ws2"}));

    makeItem("ws1", true);
    stores.remove("ws1");
    EXPECT_FALSE(fs::exists(root + "/ws1"));
    WebContextPtr again = stores.dataStoreForWorkspace("ws1");
    EXPECT_NE(first.get(), again.get());
    EXPECT_EQ(madeFor.size(), 3u);
}

TEST_F(DataStores, RemovingAMissingFolderIsQuiet) {
    stores.remove("never-made");
    EXPECT_FALSE(fs::exists(root));
}

class UnsafeIDs : public DataStores, public testing::WithParamInterface<std::string> {};

TEST_P(UnsafeIDs, NeverBecomePaths) {
    // A sibling folder that a traversal would reach.
    fs::create_directories(dir.file("victim"));
    test::writeFile(dir.file("victim/keep"), "x");
    makeItem("a", true);
    EXPECT_EQ(stores.dataStoreForWorkspace(GetParam()), nullptr);
    stores.remove(GetParam());
    EXPECT_TRUE(madeFor.empty());
    EXPECT_TRUE(fs::exists(dir.file("victim/keep")));
    EXPECT_TRUE(fs::exists(root + "/a/data"));
}

INSTANTIATE_TEST_SUITE_P(, UnsafeIDs,
                         testing::Values("", ".", "..", "../victim", "a/b", "a\\b", std::string("a\x01", 2), "/abs"));

TEST_F(DataStores, PruningKeepsNamedItemsAndDeletesTheRest) {
    makeItem("workspace-1", true);
    makeItem("mail.example.com", true);
    makeItem("gone-workspace", true);
    makeItem("copied-workspace", true);
    makeItem("stray-file", false);
    // A link to an outside folder goes itself; what it points at stays.
    fs::create_directories(dir.file("outside"));
    test::writeFile(dir.file("outside/keep"), "x");
    fs::create_directory_symlink(dir.file("outside"), root + "/link");

    // A kept copy cut short still names its workspace; a name only inside another string does not count.
    stores.pruneUnused({.names = {"workspace-1", "other.example", "mail.example.com"},
                        .keptCopies = {R"([{"workspaceID":"copied-workspace","padURL":"https://gone-workspace.ex)"}});

    EXPECT_TRUE(fs::exists(root + "/workspace-1/data"));
    EXPECT_TRUE(fs::exists(root + "/mail.example.com/data"));
    EXPECT_TRUE(fs::exists(root + "/copied-workspace/data"));
    EXPECT_FALSE(fs::exists(root + "/gone-workspace"));
    EXPECT_FALSE(fs::exists(root + "/stray-file"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root + "/link")));
    EXPECT_TRUE(fs::exists(dir.file("outside/keep")));
}

TEST_F(DataStores, PruningWithoutTheFolderDoesNothing) {
    stores.pruneUnused({});
    EXPECT_FALSE(fs::exists(root));
}

TEST_F(DataStores, RemoveAllEmptiesTheFolderButKeepsCachedStores) {
    WebContextPtr kept = stores.dataStoreForWorkspace("ws1");
    makeItem("ws1", true);
    makeItem("file", false);
    stores.removeAll();
    EXPECT_TRUE(fs::is_empty(root));
    EXPECT_EQ(kept.get(), stores.dataStoreForWorkspace("ws1").get());
}

} // namespace
