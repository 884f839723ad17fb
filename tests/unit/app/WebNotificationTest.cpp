// Web notifications through the coordinators, against a recording notifier and recording pads: what is stored,
// counted and posted, and where a click on a posted notification leads.
#include "AppFakes.hpp"
#include "recipes/IconFetcher.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <limits>
#include <thread>

using namespace tav;
using namespace tav::test;
using UserInfo = std::map<std::string, std::string>;

namespace {

// Declared ahead of the coordinators so that it outlives them.
struct NotifierHolder {
    FakeNotifier notifier;
    // The pixels are never filled in, since gdk_pixbuf_new leaves them uninitialised; the tests
    // only compare the picture as a whole with the one that was posted.
    IconPicture picture = wrapPicture(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 80, 80));
    std::vector<std::string> imagesAskedFor;

    // The callback captures this, so the holder must stay where it is for as long as the
    // coordinators may ask for images. Each request is recorded first, which lets a test check
    // which workspace a picture was wanted for.
    NotificationIntake::NotificationImageSource images() {
        return [this](const std::string& workspaceID) {
            imagesAskedFor.push_back(workspaceID);
            return picture;
        };
    }
};

// The field values are picked to show up conversion errors: the body holds markup characters, the
// hash is negative and the type is a number, while the notifier gets its user info as text. Only
// the workspace, the id, the shim flag and the title vary between tests.
NotificationInfo note(const std::string& workspaceID, std::uint64_t id, bool shim = false,
                      const std::string& title = "New mail") {
    return NotificationInfo{.workspaceID = workspaceID,
                            .title = title,
                            .tag = "inbox",
                            .body = "From <Ann> & co",
                            .iconurl = "https://mail.example/i.png",
                            .id = id,
                            .type = 3,
                            .hash = -42,
                            .origin = "https://mail.example",
                            .shim = shim};
}

// Bases are built from left to right and destroyed in reverse, so NotifierHolder has to stand
// before CoordinatorsFixture: the coordinators are given its notifier and its image callback, and
// must be gone before either is.
struct WebNotifications : testing::Test, NotifierHolder, CoordinatorsFixture {
    std::shared_ptr<FakePad> pad;

    WebNotifications() : CoordinatorsFixture(notifier, images()) {}
    // Workspace "A" gets the main pad "a", whose entries in the log start with "a.". Tests that
    // need another workspace add its pad themselves.
    void SetUp() override { pad = addPad("a", "A"); }
    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
    bool has(const std::string& entry) const { return count(entry) > 0; }
    // This reads the log, so it only speaks of what happened since the last log.clear().
    bool shown() const { return has("a.snap"); }
};

// The system clock is used because the seconds in an identifier are compared with it as wall-clock
// time; a steady clock has an unrelated starting point.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The time part of an identifier "<workspace>_<seconds>", read whole as a plain real number.
std::optional<double> timeOf(const std::string& identifier, const std::string& workspaceID) {
    // The underscore belongs to the prefix, so "A_12.5" yields 12.5 for workspace "A", while
    // "AB_12.5" yields nothing.
    if (!identifier.starts_with(workspaceID + "_")) return std::nullopt;
    const std::string text = identifier.substr(workspaceID.size() + 1);
    // from_chars alone would also accept a minus sign, "1e9" or "inf". Letting through only digits
    // and points makes an identifier written in exponent form fail the test.
    if (text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "1.2.3" passes the filter above but
    // ends after "1.2", so the end must be checked as well. An empty time part comes back as an
    // error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Pages load while the program starts; what they raise before start-up has finished is not kept.
TEST(WebNotificationIntake, NotesRaisedBeforeStartUpHasFinishedAreDropped) {
    NotifierHolder holder;
    // The holder is declared before the fixture because this callback refers to it and the fixture
    // is destroyed first.
    CoordinatorsFixture fixture(holder.notifier, [&](const std::string&) { return holder.picture; });
    fixture.addPad("a", "A");
    // receiveWebNotification is the entry that minds start-up. Most other tests call
    // takeWebNotification, which stores notes in a fixture whose start-up was never run.
    fixture.coordinators.intake.receiveWebNotification(note("A", 7));
    EXPECT_EQ(fixture.notes.totalUnreadCount(), 0);
    EXPECT_TRUE(holder.notifier.delivered.empty());

    fixture.coordinators.startup.start();
    // Turning the loop once runs what start-up has queued for it before the next note arrives.
    fixture.scheduler.advance(0);
    // The same id is sent again on purpose: a stored 7 would make this one a duplicate, so the
    // count of 1 also shows that the first left no trace.
    fixture.coordinators.intake.receiveWebNotification(note("A", 7));
    EXPECT_EQ(fixture.notes.totalUnreadCount(), 1);
}

TEST_F(WebNotifications, ANewNoteIsCountedAndPostedWithEverythingThatLeadsBackToItsPage) {
    // The two readings bracket the call, so the time in the identifier must lie between them.
    const double before = secondsNow();
    coordinators.intake.takeWebNotification(note("A", 7, true));
    const double after = secondsNow();
    // The note is stored and posted inside the call, but the badge and status refreshes wait for
    // the next turn of the loop.
    scheduler.advance(0);

    EXPECT_EQ(notes.unreadCount("A"), 1);
    EXPECT_EQ(shell.iconRefreshes, std::vector<std::string>{"A"});
    EXPECT_EQ(shell.statusRefreshes, 1);
    ASSERT_EQ(notifier.delivered.size(), 1u);
    const auto& posted = notifier.delivered[0];
    EXPECT_EQ(posted.title, "New mail");
    EXPECT_EQ(posted.body, "From <Ann> & co") << "the notifier keeps page text plain";
    EXPECT_EQ(posted.image, picture);
    EXPECT_EQ(imagesAskedFor, std::vector<std::string>{"A"});
    const auto time = timeOf(posted.identifier, "A");
    ASSERT_TRUE(time) << posted.identifier;
    // The millisecond on either side allows for rounding when the time is written as decimal text.
    EXPECT_GE(*time, before - 0.001);
    EXPECT_LE(*time, after + 0.001);
    // The whole map is compared, so an extra entry fails as much as a missing one. A click has
    // nothing but this text to find the page again, which is why the number 7, the flag and the
    // hash -42 all have to appear as strings.
    EXPECT_EQ(posted.userInfo, (UserInfo{{"workspaceID", "A"},
                                         {"id", "7"},
                                         {"isShim", "true"},
                                         {"origin", "https://mail.example"},
                                         {"type", "3"},
                                         {"tabHash", "-42"},
                                         {"tag", "inbox"}}));
}

TEST_F(WebNotifications, ASecondNoteWithTheSameIdIsIgnoredEntirely) {
    coordinators.intake.takeWebNotification(note("A", 7, false, "first"));
    scheduler.advance(0);
    // Only the title differs, which shows below whether the stored note was overwritten or kept.
    coordinators.intake.takeWebNotification(note("A", 7, false, "second"));
    scheduler.advance(0);
    EXPECT_EQ(notifier.delivered.size(), 1u);
    EXPECT_EQ(notes.unreadCount("A"), 1);
    EXPECT_EQ(notes.note("A", 7, false)->title, "first");
    // The loop has turned again since the second note, so a refresh queued by the duplicate would
    // show here as a second "A".
    EXPECT_EQ(shell.iconRefreshes, std::vector<std::string>{"A"});
    EXPECT_EQ(shell.statusRefreshes, 1);
}

// A page's flood must not redraw the badges and the status image once a note: once a turn of the main loop,
// for each workspace that got notes in it.
TEST_F(WebNotifications, NotesOfOneTurnRefreshTheBadgesAndTheStatusImageOnce) {
    addPad("b", "B");
    // Odd ids go to "A" and even ones to "B", 100 notes each, so both workspaces are touched many
    // times within the same turn.
    for (std::uint64_t id = 1; id <= 200; ++id)
        coordinators.intake.takeWebNotification(note(id % 2 ? "A" : "B", id));
    EXPECT_EQ(shell.statusRefreshes, 0) << "not inside the notes' own calls";
    scheduler.advance(0);
    EXPECT_EQ(shell.statusRefreshes, 1);
    // Each workspace appears once, in the order in which it first got a note: id 1 went to "A", id
    // 2 to "B".
    EXPECT_EQ(shell.iconRefreshes, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(notes.totalUnreadCount(), 200);
    EXPECT_EQ(count("list.added A"), 100) << "the list follows each note";

    coordinators.intake.takeWebNotification(note("B", 201));
    scheduler.advance(0);
    EXPECT_EQ(shell.statusRefreshes, 2) << "the next turn's note is drawn in the next turn";
    EXPECT_EQ(shell.iconRefreshes, (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(WebNotifications, ABadgeOnlyWorkspaceCountsItsNotesButPostsNothing) {
    // The preferences are copied, changed and stored again as a whole. The local name hides the
    // fixture's own prefs inside this test.
    auto prefs = *store.workspacePrefs("A");
    prefs.badgeOnly = true;
    store.setWorkspacePrefs(prefs);
    coordinators.intake.takeWebNotification(note("A", 7));
    scheduler.advance(0);
    EXPECT_TRUE(notifier.delivered.empty());
    EXPECT_EQ(notes.unreadCount("A"), 1);
    EXPECT_EQ(shell.iconRefreshes, std::vector<std::string>{"A"});
    EXPECT_EQ(shell.statusRefreshes, 1);
}

TEST_F(WebNotifications, ANoteForAWorkspaceWithoutMainPadIsOnlyStored) {
    // SetUp made a pad for "A" only, so "Z" has no controller that could show the note's page.
    coordinators.intake.takeWebNotification(note("Z", 7));
    scheduler.advance(0);
    EXPECT_EQ(notes.unreadCount("Z"), 1);
    // The stored note counts in the status image's colour, so the views follow the store; nothing is posted.
    EXPECT_EQ(log, (std::vector<std::string>{"list.added Z"}));
    EXPECT_EQ(shell.iconRefreshes, std::vector<std::string>{"Z"});
    EXPECT_EQ(shell.statusRefreshes, 1);
    EXPECT_TRUE(notifier.delivered.empty());
}

TEST_F(WebNotifications, WithTheListOpenForThePadTheListFollowsAndNothingIsPosted) {
    // The setting holds the id of a pad, not of a workspace: "a" is the main pad of "A".
    shell.listPadID = "a";
    coordinators.intake.takeWebNotification(note("A", 7));
    EXPECT_TRUE(has("list.added A")) << "the list follows at once";
    scheduler.advance(0);
    EXPECT_TRUE(notifier.delivered.empty());
    EXPECT_EQ(shell.statusRefreshes, 1);

    // A list open for some other pad does not hold the note back.
    shell.listPadID = "another";
    coordinators.intake.takeWebNotification(note("A", 8));
    // No turn of the loop is needed here, as posting happens inside the call and only the
    // redrawing is put off.
    EXPECT_EQ(notifier.delivered.size(), 1u);
}

TEST_F(WebNotifications, DeliveryLooksTheNoteUpByIdNotTheNewest) {
    shell.listPadID = "a"; // keeps the notes from being posted on arrival
    coordinators.intake.takeWebNotification(note("A", 7, false, "older"));
    coordinators.intake.takeWebNotification(note("A", 8, false, "newer"));
    // Called directly, delivery posts even though the list is still open for the pad; that check
    // belongs to the arrival of a note. Of the three calls only this one finds a note: id 9 was
    // never stored, and "B" has no note 7.
    coordinators.intake.deliverUserNotification("A", 7);
    coordinators.intake.deliverUserNotification("A", 9);
    coordinators.intake.deliverUserNotification("B", 7);
    ASSERT_EQ(notifier.delivered.size(), 1u);
    EXPECT_EQ(notifier.delivered[0].title, "older");
    EXPECT_EQ(notifier.delivered[0].userInfo.at("id"), "7");
    EXPECT_EQ(notifier.delivered[0].group, "A") << "a workspace's bursts are paced as one";
}

TEST_F(WebNotifications, TwoDeliveriesForOneWorkspaceCarryDifferentIdentifiers) {
    coordinators.intake.takeWebNotification(note("A", 7));
    // The identifier tells two posts apart by time alone, so the pause guarantees that the clock
    // has moved on between them.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    coordinators.intake.takeWebNotification(note("A", 8));
    ASSERT_EQ(notifier.delivered.size(), 2u);
    const auto first = timeOf(notifier.delivered[0].identifier, "A");
    const auto second = timeOf(notifier.delivered[1].identifier, "A");
    ASSERT_TRUE(first && second);
    EXPECT_LT(*first, *second);
}

// A note a service worker showed by itself: taken as a page's note, and the engine hears the number of the
// desktop notification posted for it, or 0 when none is.
struct WorkerNoteCase {
    std::string name;
    // Runs after the intake is marked as started and before the worker's note arrives, so a case
    // can undo that mark. It may be empty.
    std::function<void(WebNotifications&)> before;
    // Whether the note should reach the notifier; if not, the engine must be answered with 0
    // during the call.
    bool posted;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const WorkerNoteCase& c, std::ostream* out) { *out << c.name; }

struct WorkerNotes : WebNotifications, testing::WithParamInterface<WorkerNoteCase> {};

TEST_P(WorkerNotes, AreCountedAndTheEngineHearsWhatTheDesktopShows) {
    const auto& c = GetParam();
    coordinators.intake.started = true;
    if (c.before) c.before(*this);
    // The case SameIdAlreadyStored posts a note of its own beforehand, so the check below compares
    // with this count and not with zero.
    const auto postedBefore = notifier.delivered.size();
    std::vector<std::uint32_t> answers;
    // The 12 is the number of the desktop notification to be replaced and must arrive as
    // posted.replaces; the callback collects each answer, so a second one would be noticed.
    coordinators.intake.receiveWorkerNotification(note("A", 9), {12, [&](std::uint32_t id) { answers.push_back(id); }});

    // A duplicate still leaves a count of 1, namely that of the note stored before it; only a note
    // from before start-up is not counted at all.
    EXPECT_EQ(notes.unreadCount("A"), c.name == "BeforeStartUp" ? 0 : 1);
    if (!c.posted) {
        EXPECT_EQ(notifier.delivered.size(), postedBefore);
        EXPECT_EQ(answers, std::vector<std::uint32_t>{0}) << "at once";
        return;
    }
    ASSERT_EQ(notifier.delivered.size(), 1u);
    const auto& posted = notifier.delivered[0];
    EXPECT_EQ(posted.title, "New mail");
    EXPECT_EQ(posted.image, picture);
    EXPECT_EQ(posted.group, "") << "never merged with another";
    EXPECT_EQ(posted.replaces, 12u);
    EXPECT_TRUE(answers.empty()) << "the engine waits for the desktop";
    // Calling an empty std::function throws, so both callbacks are checked before the test plays
    // the desktop and reports a number.
    ASSERT_TRUE(posted.shown && posted.notShown);
    // The number travels from the desktop through this callback to the engine: 31 goes in, and 31
    // must be the single answer.
    posted.shown(31);
    EXPECT_EQ(answers, std::vector<std::uint32_t>{31});
}

// Four of the cases stop the note at a different point each: the workspace's preference, the open
// list, the duplicate check and the start-up check. The last argument turns the case names into
// test names, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkerNotes,
    testing::Values(
        WorkerNoteCase{"Posted", nullptr, true},
        WorkerNoteCase{"BadgeOnly",
                       [](WebNotifications& t) {
                           auto prefs = *t.store.workspacePrefs("A");
                           prefs.badgeOnly = true;
                           t.store.setWorkspacePrefs(prefs);
                       },
                       false},
        WorkerNoteCase{"ListOpenForThePad", [](WebNotifications& t) { t.shell.listPadID = "a"; }, false},
        WorkerNoteCase{"SameIdAlreadyStored",
                       [](WebNotifications& t) { t.coordinators.intake.takeWebNotification(note("A", 9)); }, false},
        WorkerNoteCase{"BeforeStartUp", [](WebNotifications& t) { t.coordinators.intake.started = false; }, false}),
    [](const testing::TestParamInfo<WorkerNoteCase>& info) { return info.param.name; });

TEST_F(WebNotifications, AWorkerNoteNoServerTookIsAnsweredWithNone) {
    coordinators.intake.started = true;
    std::vector<std::uint32_t> answers;
    // With 0 there is no earlier notification to replace.
    coordinators.intake.receiveWorkerNotification(note("A", 9), {0, [&](std::uint32_t id) { answers.push_back(id); }});
    ASSERT_EQ(notifier.delivered.size(), 1u);
    // A failed post ends in the same answer as a note that was never posted, a single 0, so the
    // engine is not left waiting.
    notifier.delivered[0].notShown("no notification server is running");
    EXPECT_EQ(answers, std::vector<std::uint32_t>{0});
}

// A note the engine dropped and a page listed: no engine waits to hear of it, so it is the program's own post.
TEST_F(WebNotifications, AWorkerNoteNoEngineWaitsForIsPostedFromTheProgramsConnection) {
    coordinators.intake.started = true;
    // The empty callback marks that no engine is waiting, and it is what makes the post the
    // program's own.
    coordinators.intake.receiveWorkerNotification(note("A", 9), {0, nullptr});
    EXPECT_EQ(notes.unreadCount("A"), 1);
    ASSERT_EQ(notifier.delivered.size(), 1u);
    EXPECT_FALSE(notifier.delivered[0].forEngine);
    EXPECT_EQ(notifier.delivered[0].group, "") << "it stands alone, as the worker's other notes";
}

struct NotificationClickCase {
    std::string name;
    std::uint64_t id;
    bool shim;
    std::optional<std::string> isShimText; // as the click reports it, when not as posted
    // The log entry without the pad's prefix; the test puts "a." in front of it.
    std::string forwarded;
};

void PrintTo(const NotificationClickCase& c, std::ostream* out) { *out << c.name; }

struct NotificationClicks : WebNotifications, testing::WithParamInterface<NotificationClickCase> {};

TEST_P(NotificationClicks, AClickForwardsToThePageRemovesTheNoteAndShowsTheWorkspace) {
    const auto c = GetParam();
    // Note 1 is posted first and must survive, so the click on index 1 has to find its note by id
    // and not by position.
    coordinators.intake.takeWebNotification(note("A", 1));
    coordinators.intake.takeWebNotification(note("A", c.id, c.shim));
    log.clear();
    // The loop has not turned since the notes came, so their refresh is still pending and falls
    // into the same turn as that of the click; the difference below is therefore 1.
    const int statusBefore = shell.statusRefreshes;
    UserInfo changes;
    if (c.isShimText) changes["isShim"] = *c.isShimText;
    // The click reports the user info as it was posted, with the given entries replaced.
    notifier.click(1, changes);
    scheduler.advance(0);

    EXPECT_EQ(count("a." + c.forwarded), 1);
    EXPECT_FALSE(notes.note("A", c.id, false));
    EXPECT_TRUE(notes.note("A", 1, false));
    EXPECT_EQ(shell.statusRefreshes - statusBefore, 1) << "the removal and the show, drawn once in the next turn";
    EXPECT_TRUE(shown());
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "A");
    EXPECT_EQ(notifier.removed, std::vector<std::string>{FakeNotifier::keyOf(1)});
}

// The largest id is 2^64 - 1, which a signed number or a double on the way from text back to
// number would spoil. The last two cases post a shim note but report another text, so the route is
// decided by what the click says: "True" with a capital and the empty text both lead to the
// engine.
INSTANTIATE_TEST_SUITE_P(
    Table, NotificationClicks,
    testing::Values(NotificationClickCase{"ShimNoteCallsThePageHandler", 7, true, std::nullopt, "clicked 7 shim"},
                    NotificationClickCase{"EngineNoteTellsTheEngine", 7, false, std::nullopt, "clicked 7 engine"},
                    NotificationClickCase{"LargestIdSurvivesTheRoundTrip", std::numeric_limits<std::uint64_t>::max(),
                                          true, std::nullopt, "clicked 18446744073709551615 shim"},
                    NotificationClickCase{"OnlyExactlyTrueMeansShim", 7, true, "True", "clicked 7 engine"},
                    NotificationClickCase{"MissingShimTextMeansEngine", 7, true, "", "clicked 7 engine"}),
    [](const testing::TestParamInfo<NotificationClickCase>& info) { return info.param.name; });

TEST_F(WebNotifications, WithTheListOpenAClickedNoteLeavesTheListAtItsPosition) {
    // This note arrives before the list is opened, so it is the one that gets posted and can be
    // clicked at index 0. The next two are only stored.
    coordinators.intake.takeWebNotification(note("A", 7));
    shell.listPadID = "a";
    coordinators.intake.takeWebNotification(note("A", 8));
    coordinators.intake.takeWebNotification(note("A", 9));
    log.clear();
    notifier.click(0);
    // Positions count from the newest note: 9 is at 0, 8 at 1 and 7 at 2.
    EXPECT_TRUE(has("list.removed A 2"));
    EXPECT_TRUE(has("a.clicked 7 engine"));
}

TEST_F(WebNotifications, AClickOnANoteAlreadyClearedStillShowsTheWorkspaceButForwardsNothing) {
    coordinators.intake.takeWebNotification(note("A", 7));
    // The stored note goes, but the posted notification remains and can still be clicked.
    notes.removeAll("A");
    log.clear();
    notifier.click(0);
    EXPECT_FALSE(has("a.clicked 7 engine"));
    EXPECT_TRUE(shown());
    EXPECT_EQ(notifier.removed, std::vector<std::string>{FakeNotifier::keyOf(0)});
}

TEST_F(WebNotifications, AClickForAWorkspaceClosedSinceOnlyRemovesTheNotification) {
    coordinators.intake.takeWebNotification(note("A", 7));
    // This ends the pad's controller, so the workspace named by the click no longer has a main pad
    // to forward to or show.
    coordinators.workspaces.closePad("a", false);
    log.clear();
    notifier.click(0);
    EXPECT_TRUE(log.empty());
    // A click that finds no pad returns before it touches the monitor, unlike a click with a bad
    // id, after which the monitor is installed.
    EXPECT_FALSE(monitor.isInstalled());
    EXPECT_EQ(notifier.removed, std::vector<std::string>{FakeNotifier::keyOf(0)});
}

TEST_F(WebNotifications, AClickWithoutWorkspaceOnlyRemovesTheNotification) {
    coordinators.intake.takeWebNotification(note("A", 7));
    log.clear();
    // The third argument lists entries that are left out of the reported user info.
    notifier.click(0, {}, {"workspaceID"});
    EXPECT_TRUE(log.empty());
    // Without a workspace the id alone does not identify a note, so the stored one stays.
    EXPECT_TRUE(notes.note("A", 7, false));
    EXPECT_FALSE(monitor.isInstalled());
    EXPECT_EQ(notifier.removed, std::vector<std::string>{FakeNotifier::keyOf(0)});
}

TEST_F(WebNotifications, AClickForAFullScreenWorkspaceRemovesTheNoteButDoesNotShowIt) {
    coordinators.intake.takeWebNotification(note("A", 7));
    store.setInFullscreen("A", true);
    log.clear();
    notifier.click(0);
    EXPECT_TRUE(has("a.clicked 7 engine"));
    EXPECT_FALSE(notes.note("A", 7, false));
    EXPECT_FALSE(shown());
    EXPECT_FALSE(has("a.show"));
    // Nothing was shown before the click either, so the focused workspace keeps its empty initial
    // value.
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "");
    EXPECT_EQ(notifier.removed, std::vector<std::string>{FakeNotifier::keyOf(0)});
}

struct BadIdCase {
    std::string name;
    std::optional<std::string> id; // none: the entry is missing
};

void PrintTo(const BadIdCase& c, std::ostream* out) { *out << c.name; }

struct BadIds : WebNotifications, testing::WithParamInterface<BadIdCase> {};

// Together with the tests above this fixes the order of the steps: the workspace is looked up
// first, then the pending loss of focus is cancelled and the monitor installed, and only then is
// the id read.
TEST_P(BadIds, ABadIdOnlyRemovesTheNotificationAfterTheClickOutsideStateIsReset) {
    coordinators.intake.takeWebNotification(note("A", 1));
    // This gives the click a running timer to cancel.
    monitor.scheduleLoseFocusAction();
    log.clear();
    if (GetParam().id)
        notifier.click(0, {{"id", *GetParam().id}});
    else
        notifier.click(0, {}, {"id"});

    EXPECT_TRUE(log.empty()) << "nothing forwarded, nothing shown";
    // Note 1 is the bait: a lenient parser would read "+1", " 1", "1 " or "0x1" as 1 and remove
    // it.
    EXPECT_TRUE(notes.note("A", 1, false));
    EXPECT_EQ(notifier.removed, std::vector<std::string>{FakeNotifier::keyOf(0)});
    EXPECT_FALSE(monitor.hasLoseFocusTimer());
    EXPECT_TRUE(monitor.isInstalled());
}

// The id must be plain digits from end to end. "-1" would wrap round to the largest id in a
// C-style unsigned conversion, "12a" would pass as 12, and the last value is 2^64, one more than
// fits.
INSTANTIATE_TEST_SUITE_P(Table, BadIds,
                         testing::Values(BadIdCase{"Missing", std::nullopt}, BadIdCase{"Empty", ""},
                                         BadIdCase{"Negative", "-1"}, BadIdCase{"PlusSign", "+1"},
                                         BadIdCase{"LeadingSpace", " 1"}, BadIdCase{"TrailingSpace", "1 "},
                                         BadIdCase{"TrailingLetters", "12a"}, BadIdCase{"Hex", "0x1"},
                                         BadIdCase{"TooLarge", "18446744073709551616"}),
                         [](const testing::TestParamInfo<BadIdCase>& info) { return info.param.name; });

} // namespace
