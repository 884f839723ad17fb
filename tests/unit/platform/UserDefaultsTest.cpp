// The file form of the user-defaults domain, on a real temporary folder; refused writes are recorded by a
// listener written here.
#include "platform/UserDefaults.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

using tav::FileUserDefaults;
using tav::test::readFile;
using tav::test::TempDir;
using tav::test::writeFile;

namespace {

mode_t modeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

int entriesIn(const std::string& dir) {
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (auto* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

} // namespace

TEST(FileUserDefaults, DataRoundTripsByteForByte) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    const std::string bytes("{\"a\":\"\xC3\xA9\"}\0tail\n", 17);
    defaults.setData("padInfos", bytes);
    EXPECT_EQ(defaults.data("padInfos"), bytes);
    EXPECT_EQ(readFile(tmp.file("defaults/padInfos")), bytes);
}

TEST(FileUserDefaults, FolderAndFilesArePrivate) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("a/b/defaults"));
    defaults.setData("globalPrefs", "{}");
    EXPECT_EQ(modeOf(tmp.file("a/b/defaults")), 0700u);
    EXPECT_EQ(modeOf(tmp.file("a/b/defaults/globalPrefs")), 0600u);
}

TEST(FileUserDefaults, ReplaceLeavesNoTemporaryFiles) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    defaults.setData("padInfos", "old");
    defaults.setData("padInfos", "new");
    EXPECT_EQ(defaults.data("padInfos"), "new");
    EXPECT_EQ(entriesIn(tmp.file("defaults")), 1);
}

TEST(FileUserDefaults, TemporaryFileLeftByACrashDoesNotReplaceTheDocument) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    defaults.setData("padInfos", "committed");
    // A crash between writing the temporary file and renaming it leaves this behind.
    writeFile(tmp.file("defaults/padInfos.ABC123"), "half-writ");
    EXPECT_EQ(defaults.data("padInfos"), "committed");
}

TEST(FileUserDefaults, WriteReplacesASymlinkInsteadOfWritingThroughIt) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    defaults.setData("padInfos", "x");
    writeFile(tmp.file("victim"), "keep");
    ASSERT_EQ(unlink(tmp.file("defaults/padInfos").c_str()), 0);
    ASSERT_EQ(symlink(tmp.file("victim").c_str(), tmp.file("defaults/padInfos").c_str()), 0);
    defaults.setData("padInfos", "new");
    EXPECT_EQ(readFile(tmp.file("victim")), "keep");
    EXPECT_EQ(defaults.data("padInfos"), "new");
}

TEST(FileUserDefaults, RemoveDeletesTheFileAndMissingKeysAreAbsent) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    EXPECT_FALSE(defaults.data("padInfos"));
    defaults.setData("padInfos", "x");
    defaults.remove("padInfos");
    defaults.remove("padInfos");
    EXPECT_FALSE(defaults.data("padInfos"));
    struct stat st {};
    EXPECT_NE(stat(tmp.file("defaults/padInfos").c_str(), &st), 0);
}

TEST(FileUserDefaults, AFolderInPlaceOfAKeyIsAbsent) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    defaults.setData("x", "1");
    mkdir(tmp.file("defaults/padInfos").c_str(), 0700);
    EXPECT_FALSE(defaults.data("padInfos"));
}

TEST(FileUserDefaults, KeysThatAreNotPlainFileNamesAreRefused) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("d/defaults"));
    defaults.setData("../escape", "x");
    defaults.setData(".hidden", "x");
    EXPECT_FALSE(defaults.data("../escape"));
    struct stat st {};
    EXPECT_NE(stat(tmp.file("d/escape").c_str(), &st), 0);
}

TEST(FileUserDefaults, ScalarsAreStoredAsJsonText) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    defaults.setValue("NSInitialToolTipDelay", 50);
    defaults.setValue("serviceBaseURL", "http://127.0.0.1:1");
    defaults.setValue("flag", true);
    EXPECT_EQ(readFile(tmp.file("defaults/NSInitialToolTipDelay")), "50");
    EXPECT_EQ(defaults.integer("NSInitialToolTipDelay"), 50);
    EXPECT_EQ(defaults.string("serviceBaseURL"), "http://127.0.0.1:1");
    EXPECT_EQ(defaults.boolean("flag"), true);
    EXPECT_FALSE(defaults.integer("serviceBaseURL"));
    EXPECT_EQ(defaults.stringOrEmpty("analyticsAppID"), "");
}

namespace {

class RecordedFailures : public tav::DefaultsWriteFailures {
  public:
    void defaultsNotSaved(const std::string& directory, const std::string& reason) override {
        reports.push_back({directory, reason});
    }
    std::vector<std::pair<std::string, std::string>> reports;
};

struct BlockedCase {
    const char* name;
    // Makes the folder refuse, then tries one change through the defaults.
    void (*block)(TempDir&);
    void (*change)(FileUserDefaults&);
};

void PrintTo(const BlockedCase& c, std::ostream* out) { *out << c.name; }

class BlockedFolder : public testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedFolder, ReportsTheFolderAndKeepsServingTheRest) {
    TempDir tmp;
    RecordedFailures failures;
    FileUserDefaults defaults(tmp.file("config/defaults"), &failures);
    defaults.setData("other", "1");
    ASSERT_TRUE(failures.reports.empty()) << "a write that works reports nothing";

    GetParam().block(tmp);
    GetParam().change(defaults);
    ASSERT_EQ(failures.reports.size(), 1u);
    EXPECT_EQ(failures.reports[0].first, tmp.file("config/defaults"));
    EXPECT_FALSE(failures.reports[0].second.empty()) << "the system's reason";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockedFolder,
                         testing::Values(BlockedCase{"FolderWhereADocumentBelongs",
                                                     [](TempDir& tmp) {
                                                         mkdir(tmp.file("config/defaults/padInfos").c_str(), 0700);
                                                     },
                                                     [](FileUserDefaults& d) { d.setData("padInfos", "{}"); }},
                                         BlockedCase{"FileWhereTheFolderBelongs",
                                                     [](TempDir& tmp) {
                                                         std::filesystem::remove_all(tmp.file("config/defaults"));
                                                         writeFile(tmp.file("config/defaults"), "not a folder");
                                                     },
                                                     [](FileUserDefaults& d) { d.setData("padInfos", "{}"); }},
                                         BlockedCase{"RemovingAKeyThatIsAFolderWithContent",
                                                     [](TempDir& tmp) {
                                                         mkdir(tmp.file("config/defaults/padInfos").c_str(), 0700);
                                                         writeFile(tmp.file("config/defaults/padInfos/x"), "x");
                                                     },
                                                     [](FileUserDefaults& d) { d.remove("padInfos"); }}),
                         [](const testing::TestParamInfo<BlockedCase>& info) { return info.param.name; });

} // namespace
