// Each store operation announces the fact it changed exactly once, on the signal for that fact, and a refused
// operation announces nothing.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"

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
    explicit Announcements(DataStore& store) {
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
                heard.push_back(std::string("pads ") + padChanges[int(what)] + " " + ws);
            }),
            store.signalWorkspacePrefsChanged().connect([this](const DataStore::WorkspacePrefsChange& c) {
                heard.push_back(std::string("prefs ") + prefs[int(c.which)] + " " + c.workspaceID);
            }),
            store.signalBadgeChanged().connect([this](const std::string& ws) { heard.push_back("badge " + ws); }),
            store.signalGlobalPrefChanged().connect(
                [this](DataStore::GlobalPref pref) { heard.push_back(std::string("global ") + globals[int(pref)]); }),
        };
    }
    ~Announcements() {
        for (auto& c : connections)
            c.disconnect();
    }
    std::vector<std::string> heard;
    std::vector<sigc::connection> connections;
};

struct OperationCase {
    const char* name;
    std::function<void(DataStore&)> operation;
    std::vector<std::string> announced;
};

struct StoreAnnouncements : testing::TestWithParam<OperationCase>, test::StoreTestBed {};

TEST_P(StoreAnnouncements, EachOperationAnnouncesItsChangeOnce) {
    seedPads({pad("m", "W", "a.example"), pad("s", "W", "a.example", false), pad("o", "O", "b.example")});
    Announcements announcements(store);
    GetParam().operation(store);
    EXPECT_EQ(announcements.heard, GetParam().announced);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreAnnouncements,
    testing::Values(
        OperationCase{"AddPad", [](DataStore& s) { s.addPad(pad("n", "N", "c.example")); }, {"pads pads N"}},
        OperationCase{"RemovePad", [](DataStore& s) { s.removePad("s"); }, {"pads pads W"}},
        OperationCase{"RemoveUnknownPad", [](DataStore& s) { s.removePad("nowhere"); }, {}},
        OperationCase{"RemoveWorkspacePads", [](DataStore& s) { s.removePads("W"); }, {"pads pads W"}},
        OperationCase{
            "PadIcon", [](DataStore& s) { s.setPadIcon("m", "https://a.example/i.png", true); }, {"pads icon W"}},
        OperationCase{"PadAddress", [](DataStore& s) { s.setPadURL("s", "https://a.example/x"); }, {"pads address W"}},
        OperationCase{"Offloaded", [](DataStore& s) { s.setOffloaded("m", true); }, {"pads offloaded W"}},
        OperationCase{"MadeMain", [](DataStore& s) { s.setIsMainPad("s", true); }, {"pads pads W"}},
        OperationCase{"MovedWorkspace", [](DataStore& s) { s.setWorkspaceID("s", "O"); }, {"pads pads O"}},
        OperationCase{"Frame",
                      [](DataStore& s) {
                          s.setPadFrame("s", Rect{1, 2, 300, 400});
                      },
                      {"pads look W"}},
        OperationCase{"Zoom", [](DataStore& s) { s.setZoom("m", 1.5); }, {"pads look W"}},
        OperationCase{"UnknownPadSetter", [](DataStore& s) { s.setOffloaded("nowhere", true); }, {}},
        OperationCase{"RenameWorkspace", [](DataStore& s) { s.renameWorkspace("O", "P"); }, {"pads pads P"}},
        OperationCase{"MoveGroup", [](DataStore& s) { s.moveWorkspaceGroup("O", 0); }, {"pads pads O"}},
        OperationCase{"PlaySound", [](DataStore& s) { s.setPlaySound("W", false); }, {"prefs playSound W"}},
        OperationCase{"BadgeOnly", [](DataStore& s) { s.setBadgeOnly("W", true); }, {"prefs badgeOnly W"}},
        OperationCase{"UserAgent", [](DataStore& s) { s.setUserAgent("W", "Chrome"); }, {"prefs userAgent W"}},
        OperationCase{"PrivateMode", [](DataStore& s) { s.setPrivateMode("W", true); }, {"prefs privateMode W"}},
        OperationCase{"AutoRefresh", [](DataStore& s) { s.setAutoRefresh("W", true); }, {"prefs autoRefresh W"}},
        OperationCase{
            "OpenExternal", [](DataStore& s) { s.setAlwaysOpenExternal("W", true); }, {"prefs alwaysOpenExternal W"}},
        OperationCase{"Shortcut",
                      [](DataStore& s) {
                          s.setWorkspaceShortcut("W", {12, 256});
                      },
                      {"prefs shortcut W"}},
        OperationCase{
            "OriginAnswer",
            [](DataStore& s) { s.setOriginAnswer("W", DataStore::OriginAnswer::media, "https://a.example", true); },
            {"prefs permissions W"}},
        OperationCase{
            "SwitchOfAWorkspaceWithoutPrefs", [](DataStore& s) { s.setPlaySound("Z", false); }, {"prefs playSound Z"}},
        OperationCase{"WholePrefs",
                      [](DataStore& s) {
                          auto prefs = *s.workspacePrefs("W");
                          prefs.mobileMode = true;
                          s.setWorkspacePrefs(prefs);
                      },
                      {"prefs all W"}},
        OperationCase{
            "WholePrefsOfAWorkspaceWithout", [](DataStore& s) { s.setWorkspacePrefs(WorkspacePrefs{.id = "Z"}); }, {}},
        OperationCase{"Badge", [](DataStore& s) { s.setBadge("W", 3); }, {"badge W"}},
        OperationCase{"BadgeCleared", [](DataStore& s) { s.clearBadge("W"); }, {"badge W"}},
        OperationCase{"TriggerPlace",
                      [](DataStore& s) { s.setPadTriggerPlace(PadTriggerPlace::Corner); },
                      {"global padTriggerPlace"}},
        OperationCase{
            "FocusedWorkspace", [](DataStore& s) { s.setCurrFocusedWorkspace("O"); }, {"global currFocusedWorkspace"}},
        OperationCase{"MainPosition", [](DataStore& s) { s.setMainPosition(PadPosition(5)); }, {"global mainPosition"}},
        OperationCase{"HideStatusIcon", [](DataStore& s) { s.setHideStatusIcon(true); }, {"global hideStatusIcon"}},
        OperationCase{"FullscreenIsNoStoredFact", [](DataStore& s) { s.setInFullscreen("W", true); }, {}},
        OperationCase{"Favourite", [](DataStore& s) { s.addFavRecipe("a.example", ""); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreAnnouncements, LoadingAnnouncesNothing) {
    test::StoreTestBed bed;
    bed.seedPads({pad("m", "W", "a.example")});
    DataStore again{bed.defaults, bed.recipes, bed.scheduler, bed.fetcher};
    Announcements announcements(again);
    again.load();
    EXPECT_TRUE(announcements.heard.empty());
}

struct NotesCase {
    const char* name;
    std::function<void(NotificationStore&)> operation;
    std::vector<std::string> announced;
};

struct NotesAnnouncements : testing::TestWithParam<NotesCase> {};

NotificationInfo note(const std::string& workspaceID, std::uint64_t id) {
    return NotificationInfo{.workspaceID = workspaceID, .id = id};
}

TEST_P(NotesAnnouncements, EachChangeOfAWorkspacesNotesIsAnnouncedOnce) {
    NotificationStore notes;
    notes.add(note("W", 1));
    notes.add(note("E", 2));
    notes.remove("E", 2); // E keeps an empty list
    std::vector<std::string> heard;
    sigc::connection connection =
        notes.signalNotesChanged().connect([&](const std::string& ws, const NotificationStore::NotesChange& change) {
            using Kind = NotificationStore::NotesChange::Kind;
            const char* kind = change.kind == Kind::added     ? " added"
                               : change.kind == Kind::removed ? " removed "
                                                              : " cleared";
            heard.push_back(ws + kind + (change.kind == Kind::removed ? std::to_string(change.index) : ""));
        });
    GetParam().operation(notes);
    connection.disconnect();
    EXPECT_EQ(heard, GetParam().announced);
}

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
