// Each store operation announces the fact it changed exactly once, on the signal for that fact, and a refused
// operation announces nothing.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"

#include <gtest/gtest.h>

#include <sigc++/connection.h>

#include <functional>
#include <string>
#include <vector>

using namespace tav;

namespace {

using test::pad;

// Every announcement of the store, one line each: "<fact> <what> <workspace>".
struct Announcements {
    // Listens from construction to destruction. The three tables are indexed by the numeric value
    // of the enumerators, so names must stand in the order in which the enums declare them; a new
    // enumerator needs its name at the same place, or the index picks a wrong entry or runs past
    // the end.
    Announcements(DataStore& store, GlobalPrefsStore& globalPrefs) {
        static const char* const padChanges[] = {"pads", "icon", "offloaded", "address", "look"};
        static const char* const prefs[] = {"playSound",   "badgeOnly",   "userAgent",
                                            "privateMode", "autoRefresh", "alwaysOpenExternal",
                                            "shortcut",    "permissions", "all"};
        static const char* const globals[] = {
            "mainFrame", "mainState",    "mainPosition",  "currFocusedWorkspace", "autoSlideOut",
            "autoMute",  "fullScreen",   "launchAtLogin", "hideStatusIcon",       "fasterSlide",
            "shortcut",  "screenNumber", "multiScreen",   "padTriggerPlace",      "disableMouseSlide"};
        connections = {
            store.signalPadsChanged().connect([this](DataStore::PadsChange what, const std::string& ws) {
                // The kind of change comes first and the workspace last, so an address changed in
                // W reads "pads address W".
                heard.push_back(std::string("pads ") + padChanges[int(what)] + " " + ws);
            }),
            store.signalWorkspacePrefsChanged().connect([this](const DataStore::WorkspacePrefsChange& c) {
                heard.push_back(std::string("prefs ") + prefs[int(c.which)] + " " + c.workspaceID);
            }),
            store.signalBadgeChanged().connect([this](const std::string& ws) { heard.push_back("badge " + ws); }),
            globalPrefs.signalGlobalPrefChanged().connect([this](GlobalPrefsStore::GlobalPref pref) {
                // Global preferences belong to no workspace, so the line ends with the name of the
                // preference.
                heard.push_back(std::string("global ") + globals[int(pref)]);
            }),
        };
    }
    // The handlers hold a pointer to this object, while the stores were created before it and live
    // on. A later announcement would otherwise call into a destroyed object.
    ~Announcements() {
        for (auto& c : connections)
            c.disconnect();
    }
    std::vector<std::string> heard;
    std::vector<sigc::connection> connections;
};

// The operation receives the whole test bed because some rows act on the global preferences or the
// index page instead of the data store.
struct OperationCase {
    const char* name;
    std::function<void(test::StoreTestBed&)> operation;
    // Compared as a whole list, so a missing, repeated or reordered announcement fails. An empty
    // list means that the operation must stay silent.
    std::vector<std::string> announced;
};

struct StoreAnnouncements : testing::TestWithParam<OperationCase>, test::StoreTestBed {};

// The pads are seeded before the listener exists, so their own announcements do not count. Main
// pad m and sub pad s share W, and o is alone in O; the rows rely on these names.
TEST_P(StoreAnnouncements, EachOperationAnnouncesItsChangeOnce) {
    seedPads({pad("m", "W", "a.example"), pad("s", "W", "a.example", false), pad("o", "O", "b.example")});
    Announcements announcements(store, prefs);
    GetParam().operation(*this);
    EXPECT_EQ(announcements.heard, GetParam().announced);
}

// A change that moves or renames names the workspace as it is afterwards, and only that one: s
// moved from W to O gives "pads pads O", and O renamed to P gives "pads pads P". An unknown pad
// gives silence. Z has no prefs: a single switch set on it is still announced, while setting its
// whole prefs is not.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreAnnouncements,
    testing::Values(
        OperationCase{
            "AddPad", [](test::StoreTestBed& b) { b.store.addPad(pad("n", "N", "c.example")); }, {"pads pads N"}},
        OperationCase{"RemovePad", [](test::StoreTestBed& b) { b.store.removePad("s"); }, {"pads pads W"}},
        OperationCase{"RemoveUnknownPad", [](test::StoreTestBed& b) { b.store.removePad("nowhere"); }, {}},
        OperationCase{"RemoveWorkspacePads", [](test::StoreTestBed& b) { b.store.removePads("W"); }, {"pads pads W"}},
        OperationCase{"PadIcon",
                      [](test::StoreTestBed& b) { b.store.setPadIcon("m", "https://a.example/i.png", true); },
                      {"pads icon W"}},
        OperationCase{"PadAddress",
                      [](test::StoreTestBed& b) { b.store.setPadURL("s", "https://a.example/x"); },
                      {"pads address W"}},
        OperationCase{
            "Offloaded", [](test::StoreTestBed& b) { b.store.setOffloaded("m", true); }, {"pads offloaded W"}},
        OperationCase{"MadeMain", [](test::StoreTestBed& b) { b.store.setIsMainPad("s", true); }, {"pads pads W"}},
        OperationCase{
            "MovedWorkspace", [](test::StoreTestBed& b) { b.store.setWorkspaceID("s", "O"); }, {"pads pads O"}},
        OperationCase{"Frame",
                      [](test::StoreTestBed& b) {
                          // A new frame is announced under the same kind as a new zoom, "look", so
                          // a listener cannot tell the two apart from the signal.
                          b.store.setPadFrame("s", Rect{1, 2, 300, 400});
                      },
                      {"pads look W"}},
        OperationCase{"Zoom", [](test::StoreTestBed& b) { b.store.setZoom("m", 1.5); }, {"pads look W"}},
        OperationCase{"UnknownPadSetter", [](test::StoreTestBed& b) { b.store.setOffloaded("nowhere", true); }, {}},
        OperationCase{
            "RenameWorkspace", [](test::StoreTestBed& b) { b.store.renameWorkspace("O", "P"); }, {"pads pads P"}},
        OperationCase{"MoveGroup", [](test::StoreTestBed& b) { b.store.moveWorkspaceGroup("O", 0); }, {"pads pads O"}},
        OperationCase{
            "PlaySound", [](test::StoreTestBed& b) { b.store.setPlaySound("W", false); }, {"prefs playSound W"}},
        OperationCase{
            "BadgeOnly", [](test::StoreTestBed& b) { b.store.setBadgeOnly("W", true); }, {"prefs badgeOnly W"}},
        OperationCase{
            "UserAgent", [](test::StoreTestBed& b) { b.store.setUserAgent("W", "Chrome"); }, {"prefs userAgent W"}},
        OperationCase{
            "PrivateMode", [](test::StoreTestBed& b) { b.store.setPrivateMode("W", true); }, {"prefs privateMode W"}},
        OperationCase{
            "AutoRefresh", [](test::StoreTestBed& b) { b.store.setAutoRefresh("W", true); }, {"prefs autoRefresh W"}},
        OperationCase{"OpenExternal",
                      [](test::StoreTestBed& b) { b.store.setAlwaysOpenExternal("W", true); },
                      {"prefs alwaysOpenExternal W"}},
        OperationCase{"Shortcut",
                      [](test::StoreTestBed& b) {
                          // The shortcut is passed as a list of integers and has a kind of its
                          // own, although it is part of the workspace's prefs.
                          b.store.setWorkspaceShortcut("W", {12, 256});
                      },
                      {"prefs shortcut W"}},
        OperationCase{"OriginAnswer",
                      [](test::StoreTestBed& b) {
                          // The announcement names the workspace but neither the origin nor the
                          // sort of answer; a listener has to look those up.
                          b.store.setOriginAnswer("W", DataStore::OriginAnswer::media, "https://a.example", true);
                      },
                      {"prefs permissions W"}},
        OperationCase{"SwitchOfAWorkspaceWithoutPrefs",
                      [](test::StoreTestBed& b) { b.store.setPlaySound("Z", false); },
                      {"prefs playSound Z"}},
        OperationCase{"WholePrefs",
                      [](test::StoreTestBed& b) {
                          // A copy, so changing it does not touch the store before
                          // setWorkspacePrefs is called. The dereference needs W to have prefs,
                          // which the seeding provides.
                          auto prefs = *b.store.workspacePrefs("W");
                          prefs.mobileMode = true;
                          // The workspace is taken from the id inside the prefs. The setter
                          // replaces the record as a whole and reports "all" instead of the one
                          // field that differs.
                          b.store.setWorkspacePrefs(prefs);
                      },
                      {"prefs all W"}},
        OperationCase{"WholePrefsOfAWorkspaceWithout",
                      [](test::StoreTestBed& b) { b.store.setWorkspacePrefs(WorkspacePrefs{.id = "Z"}); },
                      {}},
        OperationCase{"Badge", [](test::StoreTestBed& b) { b.store.setBadge("W", 3); }, {"badge W"}},
        OperationCase{"BadgeCleared", [](test::StoreTestBed& b) { b.store.clearBadge("W"); }, {"badge W"}},
        OperationCase{"TriggerPlace",
                      [](test::StoreTestBed& b) { b.prefs.setPadTriggerPlace(PadTriggerPlace::Corner); },
                      {"global padTriggerPlace"}},
        OperationCase{"FocusedWorkspace",
                      [](test::StoreTestBed& b) { b.prefs.setCurrFocusedWorkspace("O"); },
                      {"global currFocusedWorkspace"}},
        OperationCase{"MainPosition",
                      [](test::StoreTestBed& b) { b.prefs.setMainPosition(PadPosition(5)); },
                      {"global mainPosition"}},
        OperationCase{"HideStatusIcon",
                      [](test::StoreTestBed& b) { b.prefs.setHideStatusIcon(true); },
                      {"global hideStatusIcon"}},
        OperationCase{
            "FullscreenIsNoStoredFact", [](test::StoreTestBed& b) { b.store.setInFullscreen("W", true); }, {}},
        OperationCase{"Favourite", [](test::StoreTestBed& b) { b.indexPage.addFavRecipe("a.example", ""); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Its suite name does not clash with the table above, whose cases run as Table/StoreAnnouncements.
TEST(StoreAnnouncements, LoadingAnnouncesNothing) {
    test::StoreTestBed bed;
    bed.seedPads({pad("m", "W", "a.example")});
    // A second set of stores over the defaults of the seeded bed, as if the program had been
    // started again. The documents come first because the stores are built on them, and being
    // declared first they are also destroyed last.
    StoredDocuments documents{bed.defaults, bed.scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, bed.recipes};
    DataStore again{documents, bed.recipes, bed.scheduler, bed.fetcher};
    // Has to listen before loadStoredState runs; connected afterwards, the test would pass
    // whatever the loading announced.
    Announcements announcements(again, prefs);
    tav::loadStoredState(again, prefs, indexPage);
    EXPECT_TRUE(announcements.heard.empty());
}

// The counterpart of OperationCase for notes. Its operations need nothing but a NotificationStore.
struct NotesCase {
    const char* name;
    std::function<void(NotificationStore&)> operation;
    std::vector<std::string> announced;
};

// Carries the parameter alone, without the test bed, because a NotificationStore can be created
// without documents or a scheduler.
struct NotesAnnouncements : testing::TestWithParam<NotesCase> {};

// Sets the two fields the rows depend on, the workspace and the ID, and leaves the rest at their
// defaults.
NotificationInfo note(const std::string& workspaceID, std::uint64_t id) {
    return NotificationInfo{.workspaceID = workspaceID, .id = id};
}

// Before the operation W holds the note 1, E is known but empty, and U and V have never been
// mentioned. The rows can thus tell an empty list from a missing one.
TEST_P(NotesAnnouncements, EachChangeOfAWorkspacesNotesIsAnnouncedOnce) {
    NotificationStore notes;
    notes.add(note("W", 1));
    notes.add(note("E", 2));
    notes.remove("E", 2); // E keeps an empty list
    std::vector<std::string> heard;
    // Connected after the setup, so the adding and removing above is not recorded.
    sigc::connection connection =
        notes.signalNotesChanged().connect([&](const std::string& ws, const NotificationStore::NotesChange& change) {
            using Kind = NotificationStore::NotesChange::Kind;
            // The trailing space in " removed " separates the index that follows; the other two
            // kinds have no index to show.
            const char* kind = change.kind == Kind::added     ? " added"
                               : change.kind == Kind::removed ? " removed "
                                                              : " cleared";
            // The index is the place the note had in its workspace's list. Note 1 is the only one
            // in W, so its removal reads "W removed 0".
            heard.push_back(ws + kind + (change.kind == Kind::removed ? std::to_string(change.index) : ""));
        });
    GetParam().operation(notes);
    // The lambda refers to `heard`, which is destroyed before `notes` because it was declared
    // later.
    connection.disconnect();
    EXPECT_EQ(heard, GetParam().announced);
}

// Nothing is announced unless the notes really changed: an ID already present is refused, an
// unknown ID removes nothing, and clearing is silent for the empty E as well as for the unknown U.
INSTANTIATE_TEST_SUITE_P(
    Table, NotesAnnouncements,
    testing::Values(NotesCase{"Added", [](NotificationStore& n) { n.add(note("V", 5)); }, {"V added"}},
                    NotesCase{"SameIdRefused", [](NotificationStore& n) { n.add(note("W", 1)); }, {}},
                    NotesCase{"Removed", [](NotificationStore& n) { n.remove("W", 1); }, {"W removed 0"}},
                    NotesCase{"UnknownIdRemoved", [](NotificationStore& n) { n.remove("W", 9); }, {}},
                    NotesCase{"AllRemoved", [](NotificationStore& n) { n.removeAll("W"); }, {"W cleared"}},
                    NotesCase{"AllOfAnEmptyListRemoved", [](NotificationStore& n) { n.removeAll("E"); }, {}},
                    NotesCase{"AllOfAnUnknownWorkspaceRemoved", [](NotificationStore& n) { n.removeAll("U"); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
