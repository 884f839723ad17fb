// The application menus as rows built from a real store on in-memory defaults, with what the rows reach, the
// spawner and the timers faked: order, titles, check marks, shortcut labels and what each row does.
#include "support/MenuFakes.hpp"
#include "unit/state/FakeRecipes.hpp"

#include "platform/LaunchAtLoginController.hpp"
#include "platform/Relauncher.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/FakeScheduler.hpp"
#include "support/TempDir.hpp"
#include "ui/menus/AppMenuModel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glib.h>
#include <sigc++/connection.h>

using namespace tav;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Flattens one level of rows into strings, so that order and kind can be compared in a single
// expectation. A submenu shows as its title plus " >" and its own rows are not entered; check rows
// and plain rows both give the bare title.
std::vector<std::string> titles(const std::vector<MenuEntry>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        switch (row.kind) {
        case MenuEntry::Kind::separator:
            out.push_back("-");
            break;
        case MenuEntry::Kind::view:
            out.push_back("[" + row.view + "]");
            break;
        case MenuEntry::Kind::submenu:
            out.push_back(row.title + " >");
            break;
        default:
            out.push_back(row.title);
        }
    }
    return out;
}

// Depth-first search that returns the first row with this title. A submenu's own row is passed
// over but its children are searched, so "Keyboard Shortcut" is found from the main menu. The
// result points into the given rows and is valid only as long as that vector lives unchanged.
const MenuEntry* find(const std::vector<MenuEntry>& rows, const std::string& title) {
    for (const auto& row : rows) {
        if (row.title == title && row.kind != MenuEntry::Kind::submenu) return &row;
        if (const MenuEntry* inner = find(row.submenu, title)) return inner;
    }
    return nullptr;
}

// Members are built from top to bottom and many hold on to earlier ones, so their order matters:
// the log comes first, then the defaults and scheduler, then the stores, and the model last. The
// fakes and the defaults write to the same log, which lets a test check the order of calls across
// them.
struct MenuFixture : testing::Test {
    test::CallLog log;
    // Removals of documents show up in the log, but writes do not; tests count writes through
    // defaults.inner instead.
    test::LoggingDefaults defaults{log};
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
    test::MenuOwners owners{log, store, prefs, scheduler};
    test::FakeSpawner spawner{log};
    Relauncher relauncher{spawner};
    test::TempDir autostart;
    // The autostart entry goes to a temporary folder, so the tests write and delete a real file
    // without touching the user's own login items.
    LaunchAtLoginController launchAtLogin{autostart.path(), "/opt/tavloren/tavloren"};
    AppMenuModel model{owners.parts(prefs, documents, scheduler, relauncher, launchAtLogin)};

    void SetUp() override {
        tav::loadStoredState(store, prefs, indexPage);
        // Whatever loading the state logged is dropped, so a test's expectations start from an
        // empty log.
        log.clear();
    }

    // A stored preferences document without the optional fields, read again.
    void loadPrefsWithoutOptionalFields() {
        // The absence is stored as a document and loaded again, so that the rows are tested
        // against what decoding leaves in the store, not against values put there by setters.
        GlobalPrefs global;
        global.disableMouseSlide.reset();
        global.fasterSlide.reset();
        global.multiScreenBehavior.reset();
        global.padTriggerPlace.reset();
        defaults.inner.setData(defaults_keys::kGlobalPrefs, record_json::encodeGlobalPrefs(global));
        tav::loadStoredState(store, prefs, indexPage);
        log.clear();
    }

    // Chooses a row of a freshly built menu, as a click would.
    void choose(const std::string& title) {
        // The rows stay in a local variable because the found row points into them and must
        // outlive the call of its action. A failed ASSERT here ends this helper only; the calling
        // test goes on.
        auto rows = model.mainMenu(true, true);
        const MenuEntry* row = find(rows, title);
        ASSERT_NE(row, nullptr) << title;
        ASSERT_TRUE(row->action) << title;
        row->action();
    }
};

// ---- order and titles

TEST_F(MenuFixture, StatusItemMenuStartsWithTheToggleAndAddSpace) {
    // With the first argument true the menu opens with the slide toggle and the row for a new
    // space; with false, as in the next test, these two are left out and the separator comes
    // first.
    EXPECT_THAT(titles(model.mainMenu(true, true)), ElementsAre("Slide out", "+ Add New Space", "-", "Preferences... >",
                                                                "-", "Relaunch Tavloren", "Quit Tavloren"));
}

TEST_F(MenuFixture, OtherMenusStartWithTheSeparatorAndPreferences) {
    EXPECT_THAT(titles(model.mainMenu(false, true)),
                ElementsAre("-", "Preferences... >", "-", "Relaunch Tavloren", "Quit Tavloren"));
}

TEST_F(MenuFixture, PreferencesRowsInOrder) {
    EXPECT_THAT(titles(model.preferencesMenu(true)),
                ElementsAre("[TriggerPlacementMenuView]", "-", "Keyboard Shortcut", "-",
                            "Disable Mouse Slide Triggering", "Auto Slide Out", "-", "Hide Status Bar Icon",
                            "Start at Login", "Auto Mute", "Faster Slide Animation", "Multi-Screen Follow Mouse", "-",
                            "Clear Cache", "Clear Cookies", "Reset Tavloren", "-", "No Update", "Keyboard Shortcuts",
                            "Release Notes", "About"));
}

TEST_F(MenuFixture, WithoutTheTriggerViewThePreferencesStartWithKeyboardShortcut) {
    auto rows = titles(model.preferencesMenu(false));
    // Stops the test on an empty list, since front() on an empty vector is undefined.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "Keyboard Shortcut");
    // The full list has 21 rows; without the trigger view and the separator below it, 19 remain.
    EXPECT_EQ(rows.size(), 19u);
}

// The title is settled when the menu is built: Minimized gives "Slide in", Normal gives "Slide
// out". A menu built earlier keeps its old title, so the rows are built again after each change.
TEST_F(MenuFixture, ToggleTitleFollowsTheStateAtEveryBuild) {
    prefs.setMainState(PadState::Minimized);
    EXPECT_EQ(model.mainMenu(true, false).front().title, "Slide in");
    prefs.setMainState(PadState::Normal);
    EXPECT_EQ(model.mainMenu(true, false).front().title, "Slide out");
}

TEST_F(MenuFixture, UpdateRowIsDisabledWithoutAKnownUpdate) {
    auto rows = model.preferencesMenu(false);
    const MenuEntry* none = find(rows, "No Update");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->enabled);
    // The row has no action at all, so calling it would throw std::bad_function_call if it is a
    // std::function; choose() checks for an action for the same reason.
    EXPECT_FALSE(none->action);
    EXPECT_EQ(find(rows, "Install Update Now"), nullptr);

    owners.fakes.updateKnown = true;
    // The new rows replace the old ones, so the pointer held in none is dead from here on and each
    // row is looked up again.
    rows = model.preferencesMenu(false);
    EXPECT_EQ(find(rows, "No Update"), nullptr);
    ASSERT_NE(find(rows, "Install Update Now"), nullptr);
    find(rows, "Install Update Now")->action();
    EXPECT_THAT(log, ElementsAre("installUpdate"));
}

TEST_F(MenuFixture, MultiScreenRowCarriesItsTooltip) {
    auto rows = model.preferencesMenu(false);
    EXPECT_EQ(find(rows, "Multi-Screen Follow Mouse")->tooltip,
              "Tavloren will slide onto the screen that the mouse is currently on");
}

// ---- check marks, from the store at every build

struct CheckCase {
    const char* name;
    const char* title;
    // Changes the preference straight in the store, without the menu, so the check mark has to
    // come from the stored value and not from an earlier click.
    std::function<void(GlobalPrefsStore&, bool)> set;
};

class CheckMarks : public MenuFixture, public testing::WithParamInterface<CheckCase> {};

TEST_P(CheckMarks, FollowTheStoredPreferenceEvenWhenChangedElsewhere) {
    // Three values make the preference go both from true to false and from false to true, whatever
    // it was at the start.
    for (bool value : {true, false, true}) {
        GetParam().set(prefs, value);
        auto rows = model.preferencesMenu(true);
        const MenuEntry* row = find(rows, GetParam().title);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, MenuEntry::Kind::check);
        EXPECT_EQ(row->checked, value) << GetParam().title << " stored " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CheckMarks,
    testing::Values(
        CheckCase{"DisableMouseSlide", "Disable Mouse Slide Triggering",
                  [](GlobalPrefsStore& s, bool v) { s.setDisableMouseSlide(v); }},
        CheckCase{"AutoSlideOut", "Auto Slide Out", [](GlobalPrefsStore& s, bool v) { s.setAutoSlideOut(v); }},
        CheckCase{"HideStatusIcon", "Hide Status Bar Icon",
                  [](GlobalPrefsStore& s, bool v) { s.setHideStatusIcon(v); }},
        CheckCase{"LaunchAtLogin", "Start at Login", [](GlobalPrefsStore& s, bool v) { s.setLaunchAtLogin(v); }},
        CheckCase{"AutoMute", "Auto Mute", [](GlobalPrefsStore& s, bool v) { s.setAutoMute(v); }},
        CheckCase{"FasterSlide", "Faster Slide Animation", [](GlobalPrefsStore& s, bool v) { s.setFasterSlide(v); }},
        CheckCase{"MultiScreen", "Multi-Screen Follow Mouse",
                  [](GlobalPrefsStore& s, bool v) {
                      // This preference is a choice of two behaviours, not a bool: the row is
                      // checked for followMouse and unchecked for followScreen.
                      s.setMultiScreenBehavior(v ? MultiScreenBehavior::followMouse
                                                 : MultiScreenBehavior::followScreen);
                  }}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(MenuFixture, AbsentOptionalPreferencesShowTheirDefaults) {
    loadPrefsWithoutOptionalFields();
    auto rows = model.preferencesMenu(false);
    // Absent does not mean unchecked for all three: the two bools count as false, while a missing
    // screen behaviour counts as followMouse and so shows a check mark.
    EXPECT_FALSE(find(rows, "Disable Mouse Slide Triggering")->checked);
    EXPECT_FALSE(find(rows, "Faster Slide Animation")->checked);
    EXPECT_TRUE(find(rows, "Multi-Screen Follow Mouse")->checked);
    EXPECT_EQ(model.shownTriggerPlace(), PadTriggerPlace::Edge);
}

// ---- shortcut labels

struct ComboCase {
    const char* name;
    // A usable combo has exactly two entries, the key first and the modifier mask second. Zero,
    // one or three entries leave the rows without a label.
    std::vector<std::int64_t> combo;
    bool labelled;
};

class ShortcutLabels : public MenuFixture, public testing::WithParamInterface<ComboCase> {};

TEST_P(ShortcutLabels, OnlyAKeyAndMaskPairLabelsTheToggleAndTheShortcutRow) {
    prefs.setShortcutCombo(GetParam().combo);
    auto rows = model.mainMenu(true, false);
    // The toggle sits in the main menu and the other row in the preferences submenu, so both
    // places that show the shortcut are checked from one build.
    for (const char* title : {"Slide out", "Keyboard Shortcut"}) {
        const MenuEntry* row = find(rows, title);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(!row->keyEquivalent.empty(), GetParam().labelled) << title;
        // Shift (0x200) and Command (0x100) as mac flags.
        EXPECT_EQ(row->keyEquivalentFlags, GetParam().labelled ? 0x120000u : 0u) << title;
    }
    for (const char* title : {"Auto Mute", "Quit Tavloren", "+ Add New Space"})
        EXPECT_TRUE(find(rows, title)->keyEquivalent.empty()) << title;
}

// The mask 0x300 is 0x200 and 0x100 together. Shift becomes 0x20000 and Command 0x100000 in the
// row's flags, which add up to the expected 0x120000.
INSTANTIATE_TEST_SUITE_P(Combos, ShortcutLabels,
                         testing::Values(ComboCase{"None", {}, false}, ComboCase{"KeyOnly", {40}, false},
                                         ComboCase{"KeyAndMask", {40, 0x300}, true},
                                         ComboCase{"ThreeEntries", {40, 0x300, 1}, false}),
                         [](const testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

// ---- actions

struct ActionCase {
    const char* name;
    std::function<void(GlobalPrefsStore&)> before;
    const char* title;
    std::vector<std::string> calls;
    std::function<bool(const GlobalPrefsStore&)> after;
};

class Actions : public MenuFixture, public testing::WithParamInterface<ActionCase> {};

TEST_P(Actions, ReachTheirOwnersAndTheStore) {
    if (GetParam().before) GetParam().before(prefs);
    // The preparation may itself reach owners, so its calls are dropped, and the write count is
    // taken after it too. What is measured is the choice alone.
    log.clear();
    int writesBefore = defaults.inner.writeCount(defaults_keys::kGlobalPrefs);
    choose(GetParam().title);
    EXPECT_EQ(log, GetParam().calls);
    if (GetParam().after) {
        EXPECT_TRUE(GetParam().after(prefs));
        // Every preference row writes the document at once.
        EXPECT_GT(defaults.inner.writeCount(defaults_keys::kGlobalPrefs), writesBefore);
    }
}

// Rows that flip a preference start from the loaded defaults unless before says otherwise.
// ShowStatusIcon sets the icon hidden first, so choosing the row shows it again, and
// updateStatusItem is logged at once; hiding it takes a turn longer and has its own test below.
INSTANTIATE_TEST_SUITE_P(
    Rows, Actions,
    testing::Values(
        ActionCase{"SlideInWhenSlidOut",
                   [](GlobalPrefsStore& s) { s.setMainState(PadState::Minimized); },
                   "Slide in",
                   {"slideInCurrentWorkspace"},
                   nullptr},
        ActionCase{"SlideOutWhenSlidIn", nullptr, "Slide out", {"slideOut"}, nullptr},
        ActionCase{"AddSpace", nullptr, "+ Add New Space", {"showWorkspace _____indexPage"}, nullptr},
        ActionCase{"GlobalShortcut", nullptr, "Keyboard Shortcut", {"shortcutWindow.present"}, nullptr},
        ActionCase{"Quit", nullptr, "Quit Tavloren", {"terminate"}, nullptr},
        ActionCase{"DisableMouseSlideSavedAtOnce",
                   nullptr,
                   "Disable Mouse Slide Triggering",
                   {"rebuildTrackers", "showTrackers"},
                   [](const GlobalPrefsStore& s) { return s.globalPrefs().disableMouseSlide == true; }},
        ActionCase{"AutoSlideOut",
                   nullptr,
                   "Auto Slide Out",
                   {},
                   [](const GlobalPrefsStore& s) { return !s.globalPrefs().autoSlideOut; }},
        ActionCase{"ShowStatusIcon",
                   [](GlobalPrefsStore& s) { s.setHideStatusIcon(true); },
                   "Hide Status Bar Icon",
                   {"updateStatusItem"},
                   [](const GlobalPrefsStore& s) { return !s.globalPrefs().hideStatusIcon; }},
        ActionCase{"AutoMute",
                   nullptr,
                   "Auto Mute",
                   {"updateMuteOfAllPads"},
                   [](const GlobalPrefsStore& s) { return s.globalPrefs().autoMute; }},
        ActionCase{"FasterSlideFromOff",
                   nullptr,
                   "Faster Slide Animation",
                   {},
                   [](const GlobalPrefsStore& s) { return s.globalPrefs().fasterSlide == true; }},
        ActionCase{"FollowMouseOff",
                   nullptr,
                   "Multi-Screen Follow Mouse",
                   {},
                   [](const GlobalPrefsStore& s) {
                       // Starts from the default followMouse, so the choice switches to
                       // followScreen; the next case prepares followScreen and goes the other way.
                       return s.globalPrefs().multiScreenBehavior == MultiScreenBehavior::followScreen;
                   }},
        ActionCase{"FollowMouseFromFollowScreen",
                   [](GlobalPrefsStore& s) { s.setMultiScreenBehavior(MultiScreenBehavior::followScreen); },
                   "Multi-Screen Follow Mouse",
                   {},
                   [](const GlobalPrefsStore& s) {
                       return s.globalPrefs().multiScreenBehavior == MultiScreenBehavior::followMouse;
                   }},
        ActionCase{"ClearCache", nullptr, "Clear Cache", {"cleanWebCache"}, nullptr},
        ActionCase{"ClearCookiesThenReload", nullptr, "Clear Cookies", {"clearAllCookies", "reloadAllPads"}, nullptr},
        ActionCase{"ShortcutsText", nullptr, "Keyboard Shortcuts", {"infoText Shortcuts"}, nullptr},
        // "About" shows a real dialog: the menu's GUI cases check it.
        ActionCase{"ReleaseNotes", nullptr, "Release Notes", {"showReleaseNotes"}, nullptr}),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST_F(MenuFixture, HidingTheStatusIconRemovesItOnTheNextTurnOnly) {
    choose("Hide Status Bar Icon");
    EXPECT_TRUE(prefs.globalPrefs().hideStatusIcon);
    // The preference is already stored, but the status item is still untouched; advance(0) then
    // runs what is due without moving the clock.
    EXPECT_THAT(log, IsEmpty());
    scheduler.advance(0);
    EXPECT_THAT(log, ElementsAre("updateStatusItem"));
}

TEST_F(MenuFixture, StartAtLoginWritesAndRemovesTheAutostartEntry) {
    choose("Start at Login");
    EXPECT_TRUE(prefs.globalPrefs().launchAtLogin);
    // The preference and the file are checked separately, because the row has to keep them in
    // step: choosing it once writes both, choosing it again takes both back.
    EXPECT_TRUE(g_file_test(launchAtLogin.filePath().c_str(), G_FILE_TEST_EXISTS));
    EXPECT_TRUE(launchAtLogin.launchAtLogin());
    choose("Start at Login");
    EXPECT_FALSE(prefs.globalPrefs().launchAtLogin);
    EXPECT_FALSE(g_file_test(launchAtLogin.filePath().c_str(), G_FILE_TEST_EXISTS));
}

// A folder where the entry belongs refuses the write, even to root.
TEST_F(MenuFixture, StartAtLoginThatCannotBeWrittenStaysOffAndSaysWhy) {
    ASSERT_EQ(g_mkdir_with_parents(launchAtLogin.filePath().c_str(), 0700), 0);
    choose("Start at Login");
    EXPECT_FALSE(prefs.globalPrefs().launchAtLogin) << "the check mark shows what the entry does";
    EXPECT_THAT(log, Contains("loginItemNotChanged " + launchAtLogin.filePath()));
    // The preference stayed off, so a second choice asks for "on" again and fails in the same way,
    // rather than switching to removal.
    choose("Start at Login");
    EXPECT_FALSE(prefs.globalPrefs().launchAtLogin);
}

TEST_F(MenuFixture, RelaunchWaitsHalfASecondThenSpawnsAndQuits) {
    choose("Relaunch Tavloren");
    // The two steps add up to 0.5 seconds: nothing may happen at 0.49, and both calls must have
    // come at 0.5. The spawn goes before the quit, because a failed spawn has to leave the program
    // running, as the next test checks.
    scheduler.advance(0.49);
    EXPECT_THAT(log, IsEmpty());
    scheduler.advance(0.01);
    EXPECT_THAT(log, ElementsAre("spawn", "terminate"));
    ASSERT_EQ(spawner.spawned.size(), 1u);
    EXPECT_EQ(spawner.spawned[0].front(), Relauncher::programPath());
}

TEST_F(MenuFixture, ARelaunchThatCannotSpawnKeepsTheProgramRunning) {
    spawner.succeeds = false;
    choose("Relaunch Tavloren");
    scheduler.advance(0.5);
    // The attempt is logged, but no "terminate" follows it.
    EXPECT_THAT(log, ElementsAre("spawn"));
}

TEST_F(MenuFixture, ResetClearsInOrderThenResetsTheStoreAndRelaunches) {
    // Every document on disk: a pad with its workspace, and the index page's settings.
    store.addPad(PadInfo{.padID = "p", .domainID = "a.example", .workspaceID = "W"});
    indexPage.setSearchEngine("engine");
    defaults.inner.setData(defaults_keys::kServiceBaseURL, "\"\"");
    // Drops what the preparation logged, so the list below holds only what the reset does.
    log.clear();

    choose("Reset Tavloren");
    // Up to the answer the question is the only entry: nothing has been deleted yet.
    EXPECT_THAT(log, ElementsAre("alert Reset Tavloren?"));
    owners.fakes.answer(AppMenuModel::kResetButton);
    // The order is fixed: cookies, website data and cache go first, then the four documents, with
    // the pads last.
    EXPECT_THAT(log,
                ElementsAre("alert Reset Tavloren?", "clearAllCookies", "removeAllWebsiteDataStores", "cleanWebCache",
                            "remove indexPagePrefs", "remove globalPrefs", "remove workspaceInfos", "remove padInfos"));
    EXPECT_TRUE(documents.blockUntilRelaunch());
    for (const char* key : {defaults_keys::kIndexPagePrefs, defaults_keys::kGlobalPrefs, defaults_keys::kWorkspaceInfos,
                            defaults_keys::kPadInfos})
        EXPECT_FALSE(defaults.data(key)) << key;
    // This key is not among those the reset removes, so its value is still there afterwards.
    EXPECT_TRUE(defaults.data(defaults_keys::kServiceBaseURL));

    // Nothing in memory comes back before the relaunch.
    int writes = defaults.inner.totalWrites();
    // Three routes that would normally save: a setter, a change of pads and a menu row. With the
    // documents blocked until the relaunch, none of them may raise the write count, or the cleared
    // state would be back on disk at the next start.
    prefs.setAutoMute(true);
    store.removePad("p");
    choose("Faster Slide Animation");
    EXPECT_EQ(defaults.inner.totalWrites(), writes);

    log.clear();
    scheduler.advance(0.5);
    EXPECT_THAT(log, ElementsAre("spawn", "terminate"));
    // Checked again after the quit, so a save made while the relaunch was waiting would show up
    // here.
    EXPECT_FALSE(defaults.data(defaults_keys::kGlobalPrefs));
}

TEST_F(MenuFixture, ResetAsksFirstNamingWhatGoesWithCancelAsTheDefault) {
    choose("Reset Tavloren");
    ASSERT_EQ(owners.fakes.alerts.size(), 1u);
    const Alert& question = owners.fakes.alerts.front();
    EXPECT_EQ(question.message, "Reset Tavloren?");
    for (const char* named : {"every workspace", "private website data", "cookie and sign-in", "all settings"})
        EXPECT_NE(question.informative.find(named), std::string::npos) << named;
    // The first button is the default one, what Return gives.
    EXPECT_THAT(question.buttons, ElementsAre("Cancel", "Reset"));
    // The constant is an index into the buttons, here 1, and the same number is what answer()
    // passes back. Changing the order of the buttons without changing the constant would make
    // Cancel reset.
    EXPECT_EQ(question.buttons[AppMenuModel::kResetButton], "Reset");
}

struct DeclinedCase {
    const char* name;
    int button; // -1: the question closed without a button (Escape, the window's close)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeclinedCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const DeclinedCase& c, std::ostream* out) { *out << c.name; }

class ResetDeclined : public MenuFixture, public testing::WithParamInterface<DeclinedCase> {};

TEST_P(ResetDeclined, DeletesNothingAndStaysRunning) {
    store.addPad(PadInfo{.padID = "p", .domainID = "a.example", .workspaceID = "W"});
    log.clear();
    const int writes = defaults.inner.totalWrites();

    choose("Reset Tavloren");
    owners.fakes.answer(GetParam().button);
    // Five seconds is ten times the relaunch delay of 0.5, so a relaunch started in spite of the
    // answer would be in the log by now.
    scheduler.advance(5);
    EXPECT_THAT(log, ElementsAre("alert Reset Tavloren?"));
    EXPECT_FALSE(documents.blockUntilRelaunch());
    EXPECT_TRUE(defaults.data(defaults_keys::kPadInfos));
    EXPECT_TRUE(defaults.data(defaults_keys::kWorkspaceInfos));
    // A declined reset must not leave the documents blocked: a later change still has to raise the
    // write count.
    prefs.setAutoMute(true);
    EXPECT_GT(defaults.inner.totalWrites(), writes) << "the store still saves";
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetDeclined,
                         testing::Values(DeclinedCase{"Cancel", 0}, DeclinedCase{"ClosedWithoutAnAnswer", -1}),
                         [](const testing::TestParamInfo<DeclinedCase>& info) { return std::string(info.param.name); });

// ---- trigger placement

struct PlaceCase {
    const char* name;
    PadTriggerPlace stored;
    PadTriggerPlace chosen;
    // Expected return value of chooseTriggerPlace, and also whether a write and an announcement
    // should follow.
    bool changes;
};

class TriggerPlaces : public MenuFixture, public testing::WithParamInterface<PlaceCase> {};

// The store's announcement is what moves the pads, the status image, the sidebar and the trackers.
TEST_P(TriggerPlaces, OnlyANewPlaceIsStoredAndAnnounced) {
    // Set before the listener is connected and the writes are counted, so the preparation is in
    // neither.
    prefs.setPadTriggerPlace(GetParam().stored);
    log.clear();
    std::vector<GlobalPrefsStore::GlobalPref> announced;
    sigc::connection heard =
        prefs.signalGlobalPrefChanged().connect([&](GlobalPrefsStore::GlobalPref pref) { announced.push_back(pref); });
    const int writes = defaults.inner.writeCount(defaults_keys::kGlobalPrefs);
    EXPECT_EQ(model.chooseTriggerPlace(GetParam().chosen), GetParam().changes);
    // The listener refers to the local vector, while the store outlives this function, so it is
    // disconnected before the vector goes.
    heard.disconnect();
    EXPECT_EQ(prefs.globalPrefs().padTriggerPlace, GetParam().chosen);
    if (GetParam().changes) {
        EXPECT_THAT(announced, ElementsAre(GlobalPrefsStore::GlobalPref::padTriggerPlace));
        EXPECT_GT(defaults.inner.writeCount(defaults_keys::kGlobalPrefs), writes);
    } else {
        EXPECT_THAT(announced, IsEmpty());
        // Choosing the place already in use must cost no write at all, not just write the same
        // value again.
        EXPECT_EQ(defaults.inner.writeCount(defaults_keys::kGlobalPrefs), writes);
    }
    // The model calls no owner itself in either case; it leaves the rest to those who listen to
    // the store.
    EXPECT_THAT(log, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPlaces,
    testing::Values(PlaceCase{"EdgeAgain", PadTriggerPlace::Edge, PadTriggerPlace::Edge, false},
                    PlaceCase{"CornerAgain", PadTriggerPlace::Corner, PadTriggerPlace::Corner, false},
                    PlaceCase{"EdgeToCorner", PadTriggerPlace::Edge, PadTriggerPlace::Corner, true},
                    PlaceCase{"CornerToEdge", PadTriggerPlace::Corner, PadTriggerPlace::Edge, true}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(MenuFixture, TheShownPlaceIsTheStoredOne) {
    prefs.setPadTriggerPlace(PadTriggerPlace::Corner);
    // Asked without building a menu, the model reads the store at each call, so both changes show
    // at once.
    EXPECT_EQ(model.shownTriggerPlace(), PadTriggerPlace::Corner);
    prefs.setPadTriggerPlace(PadTriggerPlace::Edge);
    EXPECT_EQ(model.shownTriggerPlace(), PadTriggerPlace::Edge);
}

} // namespace
