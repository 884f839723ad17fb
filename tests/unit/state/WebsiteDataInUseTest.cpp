// Which website data folders the start-up's clean-up may delete, after each kind of damage to the stored
// documents: none at all unless the pads and the workspaces were read whole, never one a kept copy of a damaged
// document still names, and never one of a workspace whose pads were lost, however many saves and starts follow.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

using namespace tav;
using nlohmann::json;
using test::pad;

namespace {

// Two workspaces with pads, and a third the workspaces document still names without any.
struct Stored {
    std::string pads, workspaces;
    Stored() {
        PadInfoMap map;
        map.insert_or_assign("p1", pad("p1", "w1", "mail.example"));
        map.insert_or_assign("p2", pad("p2", "w2", "chat.example"));
        pads = record_json::encodePadInfos(map);
        WorkspaceInfos infos;
        for (const char* id : {"w1", "w2", "w3"}) {
            infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
            WorkspacePrefs prefs;
            prefs.id = id;
            prefs.privateMode = true;
            infos.workspacePrefs.insert_or_assign(id, prefs);
        }
        workspaces = record_json::encodeWorkspaceInfos(infos);
    }
};

std::string cut(const std::string& text, std::size_t thirds) { return text.substr(0, text.size() * thirds / 3); }

std::string wrongKind(const std::string& text, const char* key, const json& value) {
    json doc = json::parse(text);
    if (doc.is_array())
        doc[1][key] = value;
    else
        doc["workspacePrefs"]["w1"][key] = value;
    return doc.dump();
}

struct Damage {
    const char* name;
    void (*apply)(MemoryUserDefaults&, const Stored&);
    // Whether the clean-up may delete folders no pad or stored workspace names.
    bool pruned;
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

const Damage kDamages[] = {
    {"None", [](MemoryUserDefaults&, const Stored&) {}, true},
    {"PadsCutAtAThird", [](MemoryUserDefaults& d, const Stored& s) { d.setData("padInfos", cut(s.pads, 1)); }, false},
    {"PadsCutAtTwoThirds", [](MemoryUserDefaults& d, const Stored& s) { d.setData("padInfos", cut(s.pads, 2)); },
     false},
    {"PadsStateOfTheWrongKind",
     [](MemoryUserDefaults& d, const Stored& s) { d.setData("padInfos", wrongKind(s.pads, "padState", "x")); }, false},
    {"PadsALinkToNothing",
     [](MemoryUserDefaults& d, const Stored&) { d.makeUnreadable("padInfos", "a link that leads to no file"); }, false},
    {"PadsMissing", [](MemoryUserDefaults& d, const Stored&) { d.remove("padInfos"); }, false},
    {"WorkspacesCutAtTwoThirds",
     [](MemoryUserDefaults& d, const Stored& s) { d.setData("workspaceInfos", cut(s.workspaces, 2)); }, false},
    {"WorkspacesALinkToNothing",
     [](MemoryUserDefaults& d, const Stored&) { d.makeUnreadable("workspaceInfos", "a link that leads to no file"); },
     false},
    {"PreferencesCutShort", [](MemoryUserDefaults& d, const Stored&) { d.setData("globalPrefs", "{\"hideAll"); }, true},
};

class FoldersAfterDamage : public testing::TestWithParam<Damage>, public test::StoreTestBed {};

TEST_P(FoldersAfterDamage, EveryFolderIsKeptAfterDamageToThePadsOrTheWorkspaces) {
    const Stored stored;
    defaults.setData("padInfos", stored.pads);
    defaults.setData("workspaceInfos", stored.workspaces);
    defaults.setData("globalPrefs", record_json::encodeGlobalPrefs(GlobalPrefs{}));
    GetParam().apply(defaults, stored);

    tav::loadStoredState(store, prefs, indexPage);
    store.addPad(pad("p9", "w9", "new.example")); // made in this run

    const auto inUse = store.websiteDataInUse();
    ASSERT_EQ(inUse.has_value(), GetParam().pruned);
    if (!inUse) return;
    for (const char* name : {"w1", "mail.example", "w2", "chat.example", "w9", "new.example", "w3"})
        EXPECT_TRUE(inUse->covers(name)) << name << " is kept";
}

INSTANTIATE_TEST_SUITE_P(Damages, FoldersAfterDamage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// One start of the program over the stored documents.
struct Start {
    explicit Start(MemoryUserDefaults& defaults) : documents(defaults, scheduler) {
        tav::loadStoredState(store, prefs, indexPage);
    }
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    StoredDocuments documents;
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
};

bool named(const WebsiteFoldersInUse& inUse, const std::string& name) {
    return std::find(inUse.names.begin(), inUse.names.end(), name) != inUse.names.end();
}

// Pads cut short in w2's only pad lose it; the sound rest is saved, and later saves, which make the workspaces
// follow the pads, keep w2's settings without a pad: its folder stays named, with or without the kept copy.
TEST(FoldersOfLostPads, StayNamedThroughLaterSavesAndStartsWithoutTheKeptCopy) {
    const Stored stored;
    MemoryUserDefaults defaults;
    const std::string lastNamed = R"("workspaceID":"w2")";
    defaults.setData("padInfos", stored.pads.substr(0, stored.pads.find(lastNamed) + lastNamed.size()));
    defaults.setData("workspaceInfos", stored.workspaces);
    defaults.setData("globalPrefs", record_json::encodeGlobalPrefs(GlobalPrefs{}));

    {
        Start first(defaults);
        EXPECT_FALSE(first.store.websiteDataInUse().has_value());
        EXPECT_EQ(first.store.lostWorkspaces(), (std::vector<std::string>{"w2", "w3"}));
    }
    for (int start = 2; start <= 3; ++start) {
        Start next(defaults);
        EXPECT_TRUE(next.store.lostWorkspaces().empty()) << "told once, at " << start;
        next.store.addPad(pad("p" + std::to_string(start), "w9", "new.example"));
        next.scheduler.advance(10);
    }
    const auto index = json::parse(*defaults.data("padInfos.unreadable"));
    ASSERT_EQ(index.size(), 1u);
    defaults.remove(index[0].get<std::string>());

    Start last(defaults);
    const auto inUse = last.store.websiteDataInUse();
    ASSERT_TRUE(inUse.has_value());
    for (const char* kept : {"w1", "w2", "w3", "w9"})
        EXPECT_TRUE(named(*inUse, kept)) << kept;
    EXPECT_FALSE(inUse->covers("w")) << "a folder no workspace ever named goes";
    EXPECT_EQ(last.store.workspacePrefs("w2")->privateMode, true) << "its settings as stored";
}

// ---- damage to the pads, then three starts with a save in each

// Three private workspaces, one pad each, the sidebar in this order.
struct ThreePads {
    std::string pads, workspaces;
    ThreePads() {
        PadInfoMap map;
        WorkspaceInfos infos;
        for (const char* letter : {"A", "B", "C"}) {
            const std::string id = std::string("WS_") + letter;
            PadInfo p = pad(std::string("PAD_") + letter, id, std::string(letter) + ".example");
            p.padURL = "https://" + p.domainID + "/";
            p.padOrigURL = p.padURL;
            p.padTitle = std::string("Title ") + letter;
            map.insert_or_assign(p.padID, p);
            infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
            infos.workspacePrefs.insert_or_assign(id, WorkspacePrefs{.id = id, .privateMode = true});
        }
        pads = record_json::encodePadInfos(map);
        workspaces = record_json::encodeWorkspaceInfos(infos);
    }
};

// The text with `what` put in place of the first `from` after the first `after`.
std::string changed(std::string text, const std::string& after, const std::string& from, const std::string& what) {
    const std::size_t at = text.find(from, text.find(after));
    return at == std::string::npos ? text : text.replace(at, from.size(), what);
}

const std::string kDeep = std::string(65, '[') + "1" + std::string(65, ']');

struct PadsDamage {
    const char* name;
    std::string (*damage)(const std::string& pads);
    // The sidebar after the first start and its save; the folders whose data is there at the third.
    const char* sidebarAtFirst;
    const char* foldersAtThird;
};

void PrintTo(const PadsDamage& d, std::ostream* out) { *out << d.name; }

class DamagedPads : public testing::TestWithParam<PadsDamage> {};

TEST_P(DamagedPads, LoseOnlyThePadsThatCannotBeReadAndNoWebsiteData) {
    const ThreePads stored;
    MemoryUserDefaults defaults;
    defaults.setData("padInfos", GetParam().damage(stored.pads));
    defaults.setData("workspaceInfos", stored.workspaces);
    defaults.setData("globalPrefs", record_json::encodeGlobalPrefs(GlobalPrefs{}));

    std::string sidebar;
    for (int n = 1; n <= 2; ++n) {
        Start start(defaults);
        // A save, as when a second launch hands over an address.
        start.store.addPad(pad("new" + std::to_string(n), "WS_NEW", "new.example"));
        start.store.savePadsForQuit();
        if (n > 1) continue;
        for (const auto& group : start.store.workspaceInfos().workspaceGroups)
            if (group.workspaceID != "WS_NEW") sidebar += (sidebar.empty() ? "" : " ") + *group.workspaceID;
    }
    Start third(defaults);
    const auto inUse = third.store.websiteDataInUse();
    ASSERT_TRUE(inUse.has_value()) << "the third start reads whole documents and cleans up";
    std::string folders;
    for (const char* folder : {"WS_A", "WS_B", "WS_C", "VS_C"})
        if (inUse->covers(folder)) folders += (folders.empty() ? "" : " ") + std::string(folder);
    EXPECT_FALSE(inUse->covers("WS_GONE")) << "a folder no workspace ever named";

    EXPECT_EQ(sidebar, GetParam().sidebarAtFirst);
    EXPECT_EQ(folders, GetParam().foldersAtThird);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedPads,
    testing::Values(
        PadsDamage{"ANulByteInTheFirstTitle",
                   [](const std::string& t) { return changed(t, "PAD_A", "Title", std::string("Ti\0tle", 6)); },
                   "WS_A WS_B WS_C", "WS_A WS_B WS_C"},
        PadsDamage{"BytesInsertedBeforeTheFirstWorkspace",
                   [](const std::string& t) { return changed(t, "PAD_A", ",\"workspaceID\"", "#@!,\"workspaceID\""); },
                   "WS_A WS_B WS_C", "WS_A WS_B WS_C"},
        // The record reads whole, for another workspace: the stored one keeps its settings without pads.
        PadsDamage{"ABitFlippedInsideAnID", [](const std::string& t) { return changed(t, "PAD_C", "WS_C", "VS_C"); },
                   "WS_A WS_B VS_C", "WS_A WS_B WS_C VS_C"},
        PadsDamage{"ABitFlippedOutsideAnID",
                   [](const std::string& t) { return changed(t, "PAD_B", "{\"padID\"", "z\"padID\""); },
                   "WS_A WS_B WS_C", "WS_A WS_B WS_C"},
        PadsDamage{"CutInTheSecondPad",
                   [](const std::string& t) {
                       const std::string named = R"("workspaceID":"WS_B")";
                       return t.substr(0, t.find(named) + named.size());
                   },
                   "WS_A", "WS_A WS_B WS_C"},
        PadsDamage{"CutBeforeTheLastPad", [](const std::string& t) { return t.substr(0, t.find("\"PAD_C\"")); },
                   "WS_A WS_B", "WS_A WS_B WS_C"},
        PadsDamage{"TheFirstFrameNested65Deep",
                   [](const std::string& t) { return changed(t, "PAD_A", "[[0.0,0.0],[0.0,0.0]]", kDeep); },
                   "WS_A WS_B WS_C", "WS_A WS_B WS_C"},
        PadsDamage{"TheFirstWorkspaceNested65Deep",
                   [](const std::string& t) { return changed(t, "PAD_A", "\"WS_A\"", kDeep); }, "WS_B WS_C",
                   "WS_A WS_B WS_C"}),
    [](const testing::TestParamInfo<PadsDamage>& info) { return std::string(info.param.name); });

} // namespace
