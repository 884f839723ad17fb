// Where a download is written before it is complete, in real temporary folders: the name beside the target,
// the move over it, and what a refusing folder says.
#include "web/downloads/DownloadLanding.hpp"
#include "support/TempDir.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tav;
using namespace tav::test;

namespace {

TEST(DownloadLanding, TemporaryNameIsHiddenBesideTheTargetAndFitsAFolder) {
    EXPECT_EQ(DownloadLanding::temporaryTemplate("report.bin"), ".report.bin.XXXXXX.part");

    std::string longName;
    for (int i = 0; i < 127; ++i)
        longName += "\u00e9";
    longName += ".pdf"; // 258 bytes
    const std::string made = DownloadLanding::temporaryTemplate(longName);
    // The engine writes into the name with ".wkdownload" added before it renames the file.
    EXPECT_LE(made.size() + std::string(".wkdownload").size(), 255u);
    EXPECT_TRUE(g_utf8_validate(made.c_str(), -1, nullptr)) << "cut between characters";
    EXPECT_EQ(made.substr(made.size() - 12), ".XXXXXX.part");
}

TEST(DownloadLanding, CompleteContentReplacesTheTargetInOneStep) {
    TempDir folder;
    writeFile(folder.file("report.bin"), "old");
    std::string failure;
    auto landing = DownloadLanding::reserve(folder.file("report.bin"), failure);
    ASSERT_TRUE(landing) << failure;
    EXPECT_EQ(std::filesystem::path(landing->temporary()).parent_path(), folder.path());
    EXPECT_EQ(readFile(folder.file("report.bin")), "old") << "reserving touches no file of the user's";

    writeFile(landing->temporary(), "new");
    EXPECT_EQ(landing->land(), std::nullopt);
    EXPECT_EQ(readFile(folder.file("report.bin")), "new");
    EXPECT_FALSE(std::filesystem::exists(landing->temporary()));
}

TEST(DownloadLanding, DiscardedContentLeavesTheTargetAsItWas) {
    TempDir folder;
    writeFile(folder.file("report.bin"), "old");
    std::string failure;
    auto landing = DownloadLanding::reserve(folder.file("report.bin"), failure);
    ASSERT_TRUE(landing);
    writeFile(landing->temporary(), "half");
    landing->discard();
    EXPECT_EQ(readFile(folder.file("report.bin")), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(DownloadLanding, MissingFolderGivesTheReason) {
    TempDir folder;
    std::string failure;
    EXPECT_FALSE(DownloadLanding::reserve(folder.file("gone/report.bin"), failure));
    EXPECT_EQ(failure, g_strerror(ENOENT));
}

TEST(DownloadLanding, TargetThatCannotBeReplacedGivesTheReasonAndLeavesNothing) {
    TempDir folder;
    // A folder where the file should go: nothing may replace it.
    ASSERT_EQ(g_mkdir(folder.file("report.bin").c_str(), 0700), 0);
    writeFile(folder.file("report.bin/inside"), "x");
    std::string failure;
    auto landing = DownloadLanding::reserve(folder.file("report.bin"), failure);
    ASSERT_TRUE(landing);
    EXPECT_EQ(landing->land(), std::string(g_strerror(EISDIR)));
    EXPECT_FALSE(std::filesystem::exists(landing->temporary()));
}

} // namespace
