// The application-support folder: prepared once per run, stopping the program when it cannot be.
#include "state/MacOSUtils.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using tav::MacOSUtils;
using tav::test::TempDir;

namespace {

// False for a missing path as well as for a file; stat follows a symbolic link to its target.
bool isDir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

TEST(ApplicationSupportDirectory, CreatesTheFolderWithMissingParents) {
    TempDir tmp;
    MacOSUtils utils(tmp.file("x/y/share"));
    const std::string dir = utils.applicationSupportDirectory();
    EXPECT_EQ(dir, tmp.file("x/y/share/app.tavloren.Tavloren"));
    EXPECT_TRUE(isDir(dir));
    struct stat st {};
    stat(dir.c_str(), &st);
    // The mask drops the file type bits. What is left must be full access for the owner and none
    // for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ApplicationSupportDirectory, AnExistingFolderIsUsedUnchanged) {
    TempDir tmp;
    mkdir(tmp.file("app.tavloren.Tavloren").c_str(), 0755);
    tav::test::writeFile(tmp.file("app.tavloren.Tavloren/cookies"), "c");
    MacOSUtils utils(tmp.path());
    EXPECT_EQ(utils.applicationSupportDirectory(), tmp.file("app.tavloren.Tavloren"));
    EXPECT_EQ(tav::test::readFile(tmp.file("app.tavloren.Tavloren/cookies")), "c");
}

TEST(ApplicationSupportDirectory, SecondReadIsCachedEvenAfterTheFolderWasDeleted) {
    TempDir tmp;
    MacOSUtils utils(tmp.path());
    const std::string first = utils.applicationSupportDirectory();
    // rmdir removes only an empty folder, so this relies on the first call putting nothing in it.
    // The last check shows that the folder really went and that the second call did not make it
    // again.
    rmdir(first.c_str());
    EXPECT_EQ(utils.applicationSupportDirectory(), first);
    EXPECT_FALSE(isDir(first));
}

TEST(ApplicationSupportDirectoryDeathTest, AFileInItsPlaceStopsWithCode105) {
    // The threadsafe style starts the test binary again for the child, which runs this test from
    // its top, so the setup lines run there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir tmp;
    tav::test::writeFile(tmp.file("app.tavloren.Tavloren"), "not a folder");
    MacOSUtils utils(tmp.path());
    // The pattern is searched for in the child's stderr. The source location in it must lie in
    // this test file, with line and column.
    EXPECT_DEATH(utils.applicationSupportDirectory(),
                 "fatal:\\[105;Could not access the application data folder\\.;Found a file in its place\\.;"
                 ".*MacOSUtilsTest\\.cpp:[0-9]+:[0-9]+:applicationSupportDirectory;");
}

TEST(ApplicationSupportDirectoryDeathTest, AParentThatIsAFileStopsWithCode260) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir tmp;
    tav::test::writeFile(tmp.file("blocker"), "file where a folder should be");
    MacOSUtils utils(tmp.file("blocker/share"));
    // 20 is ENOTDIR: blocker is a file but stands in the path as a folder.
    EXPECT_DEATH(
        utils.applicationSupportDirectory(),
        "fatal:\\[260;Could not create application documents directory at .*/blocker/share/"
        "app\\.tavloren\\.Tavloren\\.;some permissions issues;.*NSUnderlyingError=Error Domain=NSPOSIXErrorDomain "
        "Code=20 \"Not a directory\"");
}
