// The file form of the user-defaults domain, on a real temporary folder; refused writes are recorded by a
// listener written here.
#include "platform/UserDefaults.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using tav::FileUserDefaults;
using tav::StoredData;
using tav::test::readFile;
using tav::test::TempDir;
using tav::test::writeFile;

namespace {

// Keeps the nine permission bits and drops the file type, so the result compares directly with
// values such as 0700. The path must exist for the answer to mean anything.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Counts names that do not begin with a dot, which leaves out "." and "..". dir must be a folder
// that exists.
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
    // The length is given because a plain C string would end at the NUL in the middle. 17 also
    // takes in the literal's closing NUL, so the value ends in a zero byte as well.
    const std::string bytes("{\"a\":\"\xC3\xA9\"}\0tail\n", 17);
    defaults.setData("padInfos", bytes);
    EXPECT_EQ(defaults.data("padInfos"), bytes);
    // Reading the file directly shows that it holds the bare bytes, with nothing added around
    // them.
    EXPECT_EQ(readFile(tmp.file("defaults/padInfos")), bytes);
}

TEST(FileUserDefaults, FolderAndFilesArePrivate) {
    TempDir tmp;
    // Nothing in the test makes a or b, so the missing parents have to be created on the way to
    // the folder.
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
    // The second write replaces an existing document. A leftover temporary file would make this
    // two.
    EXPECT_EQ(entriesIn(tmp.file("defaults")), 1);
}

TEST(FileUserDefaults, TemporaryFileLeftByACrashDoesNotReplaceTheDocument) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    defaults.setData("padInfos", "committed");
    // A crash between writing the temporary file and renaming it leaves this behind.
    writeFile(tmp.file("defaults/padInfos.ABC123"), "half-writ");
    // The document is found by its exact name; a longer name that starts with the key is not taken
    // for it.
    EXPECT_EQ(defaults.data("padInfos"), "committed");
}

TEST(FileUserDefaults, WriteFollowsASymlinkToItsTarget) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("config/defaults"));
    // This write creates the folder in which the link is placed below.
    defaults.setData("x", "1");
    mkdir(tmp.file("dotfiles").c_str(), 0700);
    writeFile(tmp.file("dotfiles/padInfos"), "old");
    // A relative link is resolved from the folder it lies in, so two steps up from config/defaults
    // lead to the root of the temporary folder.
    ASSERT_EQ(symlink("../../dotfiles/padInfos", tmp.file("config/defaults/padInfos").c_str()), 0);

    EXPECT_TRUE(defaults.setData("padInfos", "new"));
    EXPECT_EQ(readFile(tmp.file("dotfiles/padInfos")), "new");
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it and report the target's type.
    // Replacing the link with a plain file would pass the content check above but fail here.
    ASSERT_EQ(lstat(tmp.file("config/defaults/padInfos").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the user's link is kept";
    EXPECT_EQ(entriesIn(tmp.file("dotfiles")), 1) << "no temporary file is left beside the target";
}

TEST(FileUserDefaults, RemoveDeletesTheFileAndMissingKeysAreAbsent) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    EXPECT_FALSE(defaults.data("padInfos"));
    defaults.setData("padInfos", "x");
    defaults.remove("padInfos");
    // The second call finds nothing to remove and must not disturb anything.
    defaults.remove("padInfos");
    EXPECT_FALSE(defaults.data("padInfos"));
    struct stat st {};
    EXPECT_NE(stat(tmp.file("defaults/padInfos").c_str(), &st), 0);
}

TEST(FileUserDefaults, AFolderInPlaceOfAKeyHoldsNoData) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    // Makes the folder exist, so that the mkdir below can put a folder where the document belongs.
    defaults.setData("x", "1");
    mkdir(tmp.file("defaults/padInfos").c_str(), 0700);
    EXPECT_FALSE(defaults.data("padInfos"));
}

TEST(FileUserDefaults, KeysThatAreNotPlainFileNamesAreRefused) {
    TempDir tmp;
    // The defaults lie one level down so that "../escape", if it were followed, would land at
    // d/escape inside the temporary folder, where the test can look for it.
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
    // A number is written as bare JSON text, without quotes or a line break.
    EXPECT_EQ(readFile(tmp.file("defaults/NSInitialToolTipDelay")), "50");
    EXPECT_EQ(defaults.integer("NSInitialToolTipDelay"), 50);
    EXPECT_EQ(defaults.string("serviceBaseURL"), "http://127.0.0.1:1");
    EXPECT_EQ(defaults.boolean("flag"), true);
    // A stored string does not read as an integer; the result is empty rather than zero.
    EXPECT_FALSE(defaults.integer("serviceBaseURL"));
    // This key was not set, and stringOrEmpty turns that into an empty string.
    EXPECT_EQ(defaults.stringOrEmpty("analyticsAppID"), "");
}

namespace {

// Keeps each report for the checks. FileUserDefaults gets a pointer to it, so the tests declare it
// first and it is destroyed last.
class RecordedFailures : public tav::DefaultsFailures {
  public:
    void defaultsNotSaved(const std::string& directory, const std::string& reason) override {
        reports.push_back({directory, reason});
    }
    void documentNotRead(const std::string& path, const std::string& reason) override {
        unread.push_back({path, reason});
    }
    // Refused changes, as the defaults folder and the reason.
    std::vector<std::pair<std::string, std::string>> reports;
    // Documents that could not be read, as the path of the document itself and the reason.
    std::vector<std::pair<std::string, std::string>> unread;
};

// Both steps are plain function pointers, which the lambdas in the table can become because they
// capture nothing.
struct BlockedCase {
    const char* name;
    // Makes the folder refuse, then tries one change through the defaults.
    void (*block)(TempDir&);
    void (*change)(FileUserDefaults&);
};

// googletest finds this overload by the argument's type and prints the row's name instead of its
// raw bytes.
void PrintTo(const BlockedCase& c, std::ostream* out) { *out << c.name; }

class BlockedFolder : public testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedFolder, ReportsTheFolderAndKeepsServingTheRest) {
    TempDir tmp;
    RecordedFailures failures;
    FileUserDefaults defaults(tmp.file("config/defaults"), &failures);
    // Creates the folder that block() then spoils, and shows that the listener stays silent while
    // writes work.
    defaults.setData("other", "1");
    ASSERT_TRUE(failures.reports.empty()) << "a write that works reports nothing";

    GetParam().block(tmp);
    GetParam().change(defaults);
    // Exactly one report for one refused change, and it names the folder rather than the document,
    // for a removal as well as for a write.
    ASSERT_EQ(failures.reports.size(), 1u);
    EXPECT_EQ(failures.reports[0].first, tmp.file("config/defaults"));
    EXPECT_FALSE(failures.reports[0].second.empty()) << "the system's reason";
}

// Each row blocks by the kind of entry in the way, not by permissions, which root would pass. A
// file cannot be renamed over a folder, and no path leads through a plain file.
INSTANTIATE_TEST_SUITE_P(Kinds, BlockedFolder,
                         testing::Values(BlockedCase{"FolderWhereADocumentBelongs",
                                                     [](TempDir& tmp) {
                                                         mkdir(tmp.file("config/defaults/padInfos").c_str(), 0700);
                                                     },
                                                     [](FileUserDefaults& d) { d.setData("padInfos", "{}"); }},
                                         BlockedCase{"FileWhereTheFolderBelongs",
                                                     [](TempDir& tmp) {
                                                         // The first write has already made the folder, so it
                                                         // must go before a file can take its name.
                                                         std::filesystem::remove_all(tmp.file("config/defaults"));
                                                         writeFile(tmp.file("config/defaults"), "not a folder");
                                                     },
                                                     [](FileUserDefaults& d) { d.setData("padInfos", "{}"); }},
                                         BlockedCase{"RemovingAKeyThatIsAFolderWithContent",
                                                     [](TempDir& tmp) {
                                                         mkdir(tmp.file("config/defaults/padInfos").c_str(), 0700);
                                                         // With something inside, even a call that would
                                                         // remove an empty folder has to fail.
                                                         writeFile(tmp.file("config/defaults/padInfos/x"), "x");
                                                     },
                                                     [](FileUserDefaults& d) { d.remove("padInfos"); }}),
                         [](const testing::TestParamInfo<BlockedCase>& info) { return info.param.name; });

// A full disk refuses every save of the run; each is still reported, but the log holds one line for them all
// and then a count per interval, not a line per save.
TEST(FileUserDefaults, RepeatedRefusedWritesLogOneLineNotOneEach) {
    TempDir tmp;
    RecordedFailures failures;
    FileUserDefaults defaults(tmp.file("config/defaults"), &failures);
    defaults.setData("other", "1");
    // A folder in place of the document makes each write in the loop fail without a disk that is
    // really full.
    mkdir(tmp.file("config/defaults/padInfos").c_str(), 0700);
    tav::test::LogCapture log;
    for (int i = 0; i < 50; ++i)
        defaults.setData("padInfos", "{}");
    // The listener hears of all fifty; holding back applies to the log and not to the reports.
    EXPECT_EQ(failures.reports.size(), 50u);
    int lines = 0;
    for (const auto& line : log.lines())
        lines += line.find("user defaults: cannot") != std::string::npos;
    EXPECT_LE(lines, 1);
}

// ---- what reading finds: only a document that is truly not there may be replaced by the defaults

struct ReadCase {
    // One row: what is put in place of the document and the status that read() must give. Nothing
    // else in the folder changes, so the status comes from that entry.
    const char* name;
    void (*place)(TempDir&); // puts something where "padInfos" belongs
    StoredData::Status status;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadStatus : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadStatus, SaysWhetherTheDocumentIsThere) {
    TempDir tmp;
    RecordedFailures failures;
    FileUserDefaults defaults(tmp.file("defaults"), &failures);
    // Creates the folder, and a plain file named "other" that one of the rows uses as if it were a
    // folder.
    defaults.setData("other", "1");
    GetParam().place(tmp);

    const StoredData read = defaults.read("padInfos");
    EXPECT_EQ(read.status, GetParam().status);
    // data() gives nothing for an absent and for an unreadable document alike; the status from
    // read() is what tells them apart.
    EXPECT_FALSE(defaults.data("padInfos"));
    if (GetParam().status == StoredData::Status::unreadable) {
        EXPECT_FALSE(read.reason.empty());
        // Not an exact count, because both read() and data() have gone to the document by now. The
        // ASSERT protects the index on the next line.
        ASSERT_FALSE(failures.unread.empty());
        EXPECT_EQ(failures.unread[0].first, tmp.file("defaults/padInfos"));
    } else {
        EXPECT_TRUE(failures.unread.empty());
    }
}

// An empty place is the one row that counts as absent; anything lying there under the name, even a
// link to nothing, is unreadable. The row with "other/padInfos" leads through a plain file.
// Opening a FIFO for reading normally waits for a writer, so a reader that did so would hang in
// that row rather than fail.
INSTANTIATE_TEST_SUITE_P(
    Places, ReadStatus,
    testing::Values(ReadCase{"NoFile", [](TempDir&) {}, StoredData::Status::absent},
                    // The user's document all the same, moved away with the folder the link leads into.
                    ReadCase{"LinkToNothing",
                             [](TempDir& tmp) { symlink("gone", tmp.file("defaults/padInfos").c_str()); },
                             StoredData::Status::unreadable},
                    ReadCase{"LinkToALinkToNothing",
                             [](TempDir& tmp) {
                                 symlink("gone", tmp.file("defaults/middle").c_str());
                                 symlink("middle", tmp.file("defaults/padInfos").c_str());
                             },
                             StoredData::Status::unreadable},
                    ReadCase{"LinkIntoAFileAsIfAFolder",
                             [](TempDir& tmp) { symlink("other/padInfos", tmp.file("defaults/padInfos").c_str()); },
                             StoredData::Status::unreadable},
                    // Not absent: the defaults would replace the pads, and the workspaces would follow them.
                    ReadCase{"AFolderNamedAfterTheDocumentIsNoAbsentDocument",
                             [](TempDir& tmp) { mkdir(tmp.file("defaults/padInfos").c_str(), 0700); },
                             StoredData::Status::unreadable},
                    ReadCase{"AFifoNamedAfterTheDocumentIsNoAbsentDocument",
                             [](TempDir& tmp) { mkfifo(tmp.file("defaults/padInfos").c_str(), 0600); },
                             StoredData::Status::unreadable},
                    // A link loop cannot be read even by root.
                    ReadCase{"LinkLoop",
                             [](TempDir& tmp) { symlink("padInfos", tmp.file("defaults/padInfos").c_str()); },
                             StoredData::Status::unreadable}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Sparse files: the sizes cost the disk nothing.
TEST(FileUserDefaults, ADocumentPastTheReadBoundIsUnreadableAndOneAtItIsRead) {
    TempDir tmp;
    RecordedFailures failures;
    FileUserDefaults defaults(tmp.file("defaults"), &failures);
    // The writes create empty files with the right names, and truncate then stretches them to the
    // sizes needed.
    defaults.setData("atBound", "");
    defaults.setData("pastBound", "");
    ASSERT_EQ(truncate(tmp.file("defaults/atBound").c_str(), off_t(tav::kMaxDocumentBytes)), 0);
    // 1 shifted left by 30 is 1 GiB, far enough past the bound that the case does not depend on
    // its exact value.
    ASSERT_EQ(truncate(tmp.file("defaults/pastBound").c_str(), off_t(1) << 30), 0);

    const StoredData at = defaults.read("atBound");
    // The bound itself is still allowed: a document of exactly kMaxDocumentBytes is read whole.
    EXPECT_EQ(at.status, StoredData::Status::present);
    EXPECT_EQ(at.bytes.size(), tav::kMaxDocumentBytes);
    const StoredData past = defaults.read("pastBound");
    EXPECT_EQ(past.status, StoredData::Status::unreadable);
    EXPECT_EQ(past.reason, tav::kTooLargeInPlace);
    // A single report, for the document past the bound; the one at the bound must add none.
    ASSERT_EQ(failures.unread.size(), 1u);
    EXPECT_EQ(failures.unread[0].first, tmp.file("defaults/pastBound"));
}

// Run in a child process: root reads a mode 000 file, so the child first gives root up for "nobody".
int readModeZeroDocument() {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Codes from 10 up mean that the set-up failed, not the check.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    // Not under $TMPDIR, which may be a folder of root's.
    char dir[] = "/tmp/tav-defaults-XXXXXX";
    if (!mkdtemp(dir)) return 11;
    const std::string folder = dir;
    const std::string path = folder + "/padInfos";
    writeFile(path, "[]");
    // Takes away all permissions, the owner's too, so the read is refused although the file is
    // there.
    chmod(path.c_str(), 0);
    RecordedFailures failures;
    FileUserDefaults defaults(folder, &failures);
    const StoredData read = defaults.read("padInfos");
    // Gives the permissions back so that the content can be compared below.
    chmod(path.c_str(), 0600);
    const bool kept = readFile(path) == "[]";
    // Cleaning up comes before the results are returned, so the folder is removed whichever code
    // follows.
    unlink(path.c_str());
    rmdir(folder.c_str());
    if (read.status != StoredData::Status::unreadable) return 1;
    if (failures.unread.size() != 1 || failures.unread[0].first != path) return 2;
    return kept ? 0 : 3;
}

TEST(FileUserDefaults, ADocumentWithoutReadPermissionIsUnreadableNotAbsent) {
    // Giving up root cannot be undone, so it happens in a child and the tests that follow keep
    // their rights.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // _exit ends the child without running exit handlers or flushing buffers copied from the
    // parent, and keeps it from going on with the remaining tests.
    if (child == 0) _exit(readModeZeroDocument());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a child that ended by itself from one killed by a signal, for which the exit code
    // would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not unreadable, 2: not reported, 3: changed, 10+: set-up";
}

// ---- the folder's permissions: only taken away, never given

struct FolderModeCase {
    const char* name;
    mode_t before;
    bool writes;
    mode_t after;
};

void PrintTo(const FolderModeCase& c, std::ostream* out) { *out << c.name; }

class FolderMode : public testing::TestWithParam<FolderModeCase> {};

TEST_P(FolderMode, IsRespected) {
    const auto& c = GetParam();
    TempDir tmp;
    RecordedFailures failures;
    FileUserDefaults defaults(tmp.file("defaults"), &failures);
    // Written while the folder is still open to its owner, so there is a document that could be
    // replaced or removed.
    defaults.setData("padInfos", "old");
    chmod(tmp.file("defaults").c_str(), c.before);

    EXPECT_EQ(defaults.setData("padInfos", "new"), c.writes);
    defaults.remove("padInfos");
    // Read before the chmod on the next line, which opens the folder again for the checks below
    // and would hide the mode left by the class.
    const mode_t after = modeOf(tmp.file("defaults"));
    chmod(tmp.file("defaults").c_str(), 0700);
    EXPECT_EQ(after, c.after);
    if (c.writes) {
        EXPECT_TRUE(failures.reports.empty());
        EXPECT_FALSE(defaults.data("padInfos")) << "removed";
    } else {
        EXPECT_EQ(readFile(tmp.file("defaults/padInfos")), "old") << "neither replaced nor removed";
        // Both the write and the removal were refused, so more than one report may be here; the
        // first is looked at.
        ASSERT_FALSE(failures.reports.empty());
        EXPECT_EQ(failures.reports[0].first, tmp.file("defaults"));
    }
}

// 0755 loses the rights of group and others and becomes 0700. 0500 and 0555 lack the owner's write
// right: it is not added, the writes fail, and the mode stays exactly as it was, 0555 included.
INSTANTIATE_TEST_SUITE_P(Modes, FolderMode,
                         testing::Values(FolderModeCase{"SharedWithOthers", 0755, true, 0700},
                                         FolderModeCase{"Private", 0700, true, 0700},
                                         FolderModeCase{"ReadOnly", 0500, false, 0500},
                                         FolderModeCase{"ReadOnlyForAll", 0555, false, 0555}),
                         [](const testing::TestParamInfo<FolderModeCase>& info) { return info.param.name; });

// ---- temporary files of writes killed before their rename

TEST(FileUserDefaults, StaleTemporariesAreRemovedAndNothingElse) {
    TempDir tmp;
    FileUserDefaults defaults(tmp.file("config/defaults"));
    defaults.setData("padInfos", "doc");
    mkdir(tmp.file("dotfiles").c_str(), 0700);
    writeFile(tmp.file("dotfiles/indexPagePrefs"), "{}");
    // The prefs document is reached through a link, so a temporary file of its writes lies beside
    // the target in dotfiles and not in the defaults folder.
    ASSERT_EQ(symlink("../../dotfiles/indexPagePrefs", tmp.file("config/defaults/indexPagePrefs").c_str()), 0);
    // Each name is a document's name, a dot and six letters and digits mixed.
    const std::vector<std::string> stale{"config/defaults/padInfos.Ab3xYz", "config/defaults/globalPrefs.K9QmZ2",
                                         "dotfiles/indexPagePrefs.Zx81Qa"};
    // Near misses: "Backup" has six letters but no digit, "ABC12" has five characters, and the
    // others are longer or all lower case. dotfiles/other.Zx81Qa has a fitting ending, but no
    // document links to "other", so it belongs to someone else.
    const std::vector<std::string> kept{"config/defaults/padInfos",
                                        "config/defaults/padInfos.backup",
                                        "config/defaults/padInfos.Backup",
                                        "config/defaults/padInfos.ABC12",
                                        "config/defaults/globalPrefs.unreadable",
                                        "config/defaults/globalPrefs.unreadable-20261214T201545Z",
                                        "dotfiles/indexPagePrefs",
                                        "dotfiles/other.Zx81Qa"};
    for (const auto& name : stale)
        writeFile(tmp.file(name), "half");
    // The two real documents exist already and keep their content, which the last check relies on.
    for (const auto& name : kept)
        if (name != "config/defaults/padInfos" && name != "dotfiles/indexPagePrefs") writeFile(tmp.file(name), "x");
    // The name fits the pattern of a temporary file, but it is a folder.
    mkdir(tmp.file("config/defaults/workspaceInfos.QwE123").c_str(), 0700);

    defaults.removeStaleTemporaries();

    // lstat throughout, so an entry is judged by itself and not by what a link leads to.
    struct stat st {};
    for (const auto& name : stale)
        EXPECT_NE(lstat(tmp.file(name).c_str(), &st), 0) << name;
    for (const auto& name : kept)
        EXPECT_EQ(lstat(tmp.file(name).c_str(), &st), 0) << name;
    EXPECT_EQ(lstat(tmp.file("config/defaults/workspaceInfos.QwE123").c_str(), &st), 0) << "a folder stays";
    EXPECT_EQ(defaults.data("padInfos"), "doc");
}

} // namespace
