// Path helpers: which ids may name a folder, and deleting trees without following links.
#include "platform/Paths.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tav;

struct ComponentCase {
    const char* name;
    std::string value;
    bool safe;
};

class SafePathComponent : public testing::TestWithParam<ComponentCase> {};

TEST_P(SafePathComponent, Decides) { EXPECT_EQ(paths::isSafePathComponent(GetParam().value), GetParam().safe); }

INSTANTIATE_TEST_SUITE_P(
    Ids, SafePathComponent,
    testing::Values(ComponentCase{"Empty", "", false}, ComponentCase{"Dot", ".", false},
                    ComponentCase{"DotDot", "..", false}, ComponentCase{"Slash", "a/b", false},
                    ComponentCase{"Backslash", "a\\b", false}, ComponentCase{"LineFeed", "a\nb", false},
                    ComponentCase{"Delete", "a\x7f", false}, ComponentCase{"PlainId", "A1B2-c3_d4", true},
                    ComponentCase{"Domain", "mail.google.com", true}, ComponentCase{"LeadingDots", "..a", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoveTree, RemovesATreeButNotWhatItsLinksPointTo) {
    test::TempDir tmp;
    mkdir(tmp.file("keep").c_str(), 0700);
    test::writeFile(tmp.file("keep/precious"), "x");
    mkdir(tmp.file("gone").c_str(), 0700);
    mkdir(tmp.file("gone/sub").c_str(), 0700);
    test::writeFile(tmp.file("gone/sub/f"), "y");
    ASSERT_EQ(symlink(tmp.file("keep").c_str(), tmp.file("gone/link").c_str()), 0);

    EXPECT_TRUE(paths::removeTree(tmp.file("gone")));
    struct stat st {};
    EXPECT_NE(lstat(tmp.file("gone").c_str(), &st), 0);
    EXPECT_EQ(test::readFile(tmp.file("keep/precious")), "x");
    EXPECT_TRUE(paths::removeTree(tmp.file("never-there")));
}

TEST(RemoveTree, ALinkGivenDirectlyIsRemovedItself) {
    test::TempDir tmp;
    mkdir(tmp.file("keep").c_str(), 0700);
    ASSERT_EQ(symlink(tmp.file("keep").c_str(), tmp.file("link").c_str()), 0);
    EXPECT_TRUE(paths::removeTree(tmp.file("link")));
    struct stat st {};
    EXPECT_EQ(stat(tmp.file("keep").c_str(), &st), 0);
}

TEST(XdgDirs, FollowTheEnvironmentOnEveryCall) {
    setenv("XDG_DATA_HOME", "/tmp/tav-a", 1);
    EXPECT_EQ(paths::userDataDir(), "/tmp/tav-a");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/tmp/tav-home", 1);
    EXPECT_EQ(paths::userDataDir(), "/tmp/tav-home/.local/share");
    setenv("XDG_CONFIG_HOME", "/tmp/tav-c", 1);
    EXPECT_EQ(paths::defaultsDir(), "/tmp/tav-c/app.tavloren.Tavloren/defaults");
}
