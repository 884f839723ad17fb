// The once-per-run notices about settings that cannot be saved or read, with a hand-driven scheduler and a notifier
// that records what it is asked to show.
#include "app/SettingsSaveWarning.hpp"
#include "platform/Notifier.hpp"
#include "platform/UserDefaults.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace tav;

namespace {

// Stands in for the desktop's notifier and keeps a copy of each notification in the order it was
// delivered. The tests report failures to the warning, turn the hand-driven scheduler with
// advance, and only then read the titles and bodies that arrived. The notifier and scheduler are
// declared before the warning in each test, so they outlive the object constructed over them.
class RecordingNotifier : public Notifier {
  public:
    void setActivationHandler(ActivationHandler) override {}
    std::string deliver(const DesktopNotification& notification) override {
        shown.push_back(notification);
        // The copy is stored before this callback runs, so a refused notification still counts as
        // asked for. The callback runs inside deliver itself, not on a later turn.
        if (!serverRuns && notification.notShown) notification.notShown("no notification server is running");
        return notification.identifier;
    }
    void remove(const std::string&) override {}
    std::size_t unsentCount() const override { return 0; }

    bool serverRuns = true;
    std::vector<DesktopNotification> shown;
};

TEST(SettingsSaveWarning, TellsOncePerRunWhereSettingsCannotBeSaved) {
    RecordingNotifier notifier;
    test::FakeScheduler scheduler;
    SettingsSaveWarning warning(notifier, scheduler);

    warning.defaultsNotSaved("/home/u/.config/app.tavloren.Tavloren/defaults", "Read-only file system");
    EXPECT_TRUE(notifier.shown.empty()) << "nothing is shown from inside the failed write";
    // A second failure before the loop turns adds no notice of its own. The body checked below
    // must still carry the first reason, "Read-only file system".
    warning.defaultsNotSaved("/home/u/.config/app.tavloren.Tavloren/defaults", "No space left on device");
    scheduler.advance(0);

    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].title, "Settings cannot be saved");
    EXPECT_NE(notifier.shown[0].body.find("/home/u/.config/app.tavloren.Tavloren/defaults"), std::string::npos);
    EXPECT_NE(notifier.shown[0].body.find("Read-only file system"), std::string::npos);
    EXPECT_TRUE(notifier.shown[0].userInfo.empty()) << "a click on it leads nowhere";

    // A different path after the notice was shown does not earn a second one: the limit is per
    // run, not per path. Advancing by 10 also gives any delayed delivery time to appear.
    warning.defaultsNotSaved("/elsewhere", "Read-only file system");
    scheduler.advance(10);
    EXPECT_EQ(notifier.shown.size(), 1u);
}

TEST(SettingsSaveWarning, TellsOnceWhichDocumentCannotBeReadApartFromSaving) {
    RecordingNotifier notifier;
    test::FakeScheduler scheduler;
    SettingsSaveWarning warning(notifier, scheduler);

    // Three reports become two notices, because the two unreadable documents share one and the
    // failed save has its own. The indices below expect the read notice first, the order in which
    // the failures are reported here.
    warning.documentNotRead("/c/defaults/padInfos", "Permission denied");
    warning.documentNotRead("/c/defaults/globalPrefs", "Permission denied");
    warning.defaultsNotSaved("/c/defaults", "Read-only file system");
    scheduler.advance(0);

    ASSERT_EQ(notifier.shown.size(), 2u);
    EXPECT_EQ(notifier.shown[0].title, "Settings cannot be read");
    EXPECT_NE(notifier.shown[0].body.find("/c/defaults/padInfos"), std::string::npos);
    EXPECT_NE(notifier.shown[0].body.find("Permission denied"), std::string::npos);
    EXPECT_EQ(notifier.shown[1].title, "Settings cannot be saved");
    EXPECT_NE(notifier.shown[0].identifier, notifier.shown[1].identifier) << "one does not replace the other";
}

TEST(SettingsSaveWarning, NamesEveryDocumentThatCannotBeReadInOneNotice) {
    RecordingNotifier notifier;
    test::FakeScheduler scheduler;
    SettingsSaveWarning warning(notifier, scheduler);

    // Four reports name three documents, with padInfos reported twice. All arrive before the loop
    // turns, so one notice has to gather them.
    warning.documentNotRead("/c/defaults/padInfos", kLinkToNothingInPlace);
    warning.documentNotRead("/c/defaults/indexPagePrefs", kTooLargeInPlace);
    warning.documentNotRead("/c/defaults/globalPrefs", "Permission denied");
    warning.documentNotRead("/c/defaults/padInfos", kLinkToNothingInPlace);
    scheduler.advance(0);

    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].title, "Settings cannot be read");
    const std::string& body = notifier.shown[0].body;
    // Adjacent literals join, so the list holds three strings, not five. Each ties a path to its
    // own reason and remedy, so a body that pairs them wrongly fails even if every piece is in it.
    for (const char* said : {"/c/defaults/padInfos\n(a link that leads to no file stands where the file belongs) "
                             "Put the file back in its place.",
                             "/c/defaults/indexPagePrefs\n(the file is far larger than any settings file) "
                             "Put the right file in its place.",
                             "/c/defaults/globalPrefs\n(Permission denied) Make the file readable."})
        EXPECT_NE(body.find(said), std::string::npos) << body;
    // The first and last occurrence are at the same position only if the name appears once. Were
    // it missing, both searches would give npos and agree, but the loop above has already found
    // it.
    EXPECT_EQ(body.find("padInfos"), body.rfind("padInfos")) << "each named once: " << body;

    warning.documentNotRead("/c/defaults/workspaceInfos", "Permission denied");
    scheduler.advance(10);
    EXPECT_EQ(notifier.shown.size(), 1u) << "once a run";
}

TEST(SettingsSaveWarning, GoneBeforeTheLoopTurnsShowsNothing) {
    RecordingNotifier notifier;
    test::FakeScheduler scheduler;
    {
        // The inner block destroys the warning while both notices are still waiting on the
        // scheduler, which lives on outside. The advance afterwards would run a leftover task
        // against a destroyed object, so the warning's end must also end its pending work.
        SettingsSaveWarning warning(notifier, scheduler);
        warning.defaultsNotSaved("/d", "r");
        warning.documentNotRead("/d/padInfos", "r");
    }
    scheduler.advance(0);
    EXPECT_TRUE(notifier.shown.empty());
}

// One thing that can stand where a settings file belongs, with the wording expected for it.
struct InPlaceCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // Passed in as the failure's reason, and also expected word for word in the body.
    const char* reason;
    const char* said; // the notice's words for what stands there
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failure would print the struct's raw bytes, which are mostly pointer values.
void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.name; }

class WhatStandsInPlace : public testing::TestWithParam<InPlaceCase> {};

TEST_P(WhatStandsInPlace, IsNamedAsSuchWithARemedyThatCanHelp) {
    RecordingNotifier notifier;
    test::FakeScheduler scheduler;
    SettingsSaveWarning warning(notifier, scheduler);

    warning.documentNotRead("/c/defaults/padInfos", GetParam().reason);
    scheduler.advance(0);

    ASSERT_EQ(notifier.shown.size(), 1u);
    const std::string& body = notifier.shown[0].body;
    EXPECT_NE(body.find(GetParam().said), std::string::npos) << body;
    EXPECT_NE(body.find(GetParam().reason), std::string::npos) << body;
    EXPECT_NE(body.find("/c/defaults/padInfos"), std::string::npos) << body;
    // "Permission denied" earns the remedy "Make the file readable.", which does nothing for a
    // folder or a dangling link. The path used here contains neither "readable" nor "writable", so
    // a match could only come from the notice's own words.
    EXPECT_EQ(body.find("readable"), std::string::npos) << "no remedy that cannot help: " << body;
    EXPECT_EQ(body.find("writable"), std::string::npos) << body;
}

INSTANTIATE_TEST_SUITE_P(Places, WhatStandsInPlace,
                         testing::Values(InPlaceCase{"Folder", kFolderInPlace, "not a file"},
                                         InPlaceCase{"LinkToNothing", kLinkToNothingInPlace, "not a file"},
                                         InPlaceCase{"FarTooLarge", kTooLargeInPlace, "far larger than any"}),
                         [](const testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

// What the load could not use and the documents that could not be read reach the user in one notice, once.
TEST(SettingsSaveWarning, NamesEverythingTheStartCouldNotUseInOneNotice) {
    RecordingNotifier notifier;
    test::FakeScheduler scheduler;
    SettingsSaveWarning warning(notifier, scheduler);

    // Three empty lists show nothing and do not use up the one notice of the run, since the
    // reports that follow still produce theirs.
    warning.documentsNotUsed({}, {}, {});
    scheduler.advance(0);
    EXPECT_TRUE(notifier.shown.empty()) << "nothing kept, nothing to tell";

    // On its own this report gives a notice titled "Settings cannot be read". Joined by the unused
    // documents before the loop turns, it moves into the wider notice, whose title becomes
    // "Settings could not be used".
    warning.documentNotRead("/c/defaults/globalPrefs", "Permission denied");
    warning.documentsNotUsed({"/c/defaults/padInfos.unreadable-20260101T000000Z",
                              "/c/defaults/workspaceInfos.beforeRepair-20260101T000000Z"},
                             {"w1", "w2"}, {});
    scheduler.advance(0);

    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].title, "Settings could not be used");
    const std::string& body = notifier.shown[0].body;
    // The leading line breaks require each path to start a line of its own. The unreadable
    // document keeps the same reason and remedy it has in a notice of its own.
    for (const char* said :
         {"\n/c/defaults/padInfos.unreadable-20260101T000000Z",
          "\n/c/defaults/workspaceInfos.beforeRepair-20260101T000000Z",
          "\n/c/defaults/globalPrefs\n(Permission denied) Make the file readable.", "private mode", "(2)"})
        EXPECT_NE(body.find(said), std::string::npos) << said << " in: " << body;

    // Both kinds of report come again with new names after the notice was shown, and neither may
    // open another.
    warning.documentNotRead("/c/defaults/indexPagePrefs", "Permission denied");
    warning.documentsNotUsed({"/c/defaults/indexPagePrefs.unreadable-20260101T000000Z"}, {"w3"}, {});
    scheduler.advance(10);
    EXPECT_EQ(notifier.shown.size(), 1u) << "once a run";
}

// Workspaces whose pads were lost: the notice says they are kept, with their website data, and where the copy is.
TEST(SettingsSaveWarning, SaysWhichWorkspacesAreKeptWithoutTheirPadsAndWhereTheCopyIs) {
    RecordingNotifier notifier;
    test::FakeScheduler scheduler;
    SettingsSaveWarning warning(notifier, scheduler);

    // There is one kept copy but two workspace ids, so the "(2)" expected below can only be the
    // number of workspaces.
    warning.documentsNotUsed({"/c/defaults/padInfos.unreadable-20260101T000000Z"}, {}, {"w2", "w3"});
    scheduler.advance(0);

    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].title, "Settings could not be used");
    const std::string& body = notifier.shown[0].body;
    for (const char* said : {"\n/c/defaults/padInfos.unreadable-20260101T000000Z", "pads were lost",
                             "website data, sign-ins included", "put it in place of that file", "(2)"})
        EXPECT_NE(body.find(said), std::string::npos) << said << " in: " << body;
}

} // namespace
