// Which website data folders the start-up's clean-up may delete, after each kind of damage to the stored
// documents: none at all unless the pads and the workspaces were read whole, and never one a kept copy of a
// damaged document still names.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"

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

    store.load(prefs, indexPage);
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
    explicit Start(MemoryUserDefaults& defaults) : documents(defaults, scheduler) { store.load(prefs, indexPage); }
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

// Pads cut short in w2's only pad lose it; the sound rest is saved, and once a later save has made the
// workspaces follow the pads, no stored document names w2 but the kept copy of the damaged pads.
TEST(FoldersOfLostPads, StayWhileAKeptCopyNamesThemAndGoWithTheCopy) {
    const Stored stored;
    MemoryUserDefaults defaults;
    const std::string lastNamed = R"("workspaceID":"w2")";
    defaults.setData("padInfos", stored.pads.substr(0, stored.pads.find(lastNamed) + lastNamed.size()));
    defaults.setData("workspaceInfos", stored.workspaces);
    defaults.setData("globalPrefs", record_json::encodeGlobalPrefs(GlobalPrefs{}));

    EXPECT_FALSE(Start(defaults).store.websiteDataInUse().has_value());
    {
        Start second(defaults);
        second.store.addPad(pad("p9", "w9", "new.example"));
        second.scheduler.advance(10);
    }
    Start third(defaults);
    const auto inUse = third.store.websiteDataInUse();
    ASSERT_TRUE(inUse.has_value());
    for (const char* gone : {"w2", "chat.example"}) {
        EXPECT_FALSE(named(*inUse, gone)) << gone << " is only in the copy";
        EXPECT_TRUE(inUse->covers(gone)) << gone;
    }
    EXPECT_TRUE(inUse->covers("w1"));
    EXPECT_FALSE(inUse->covers("w"));

    const auto index = json::parse(*defaults.data("padInfos.unreadable"));
    ASSERT_EQ(index.size(), 1u);
    defaults.remove(index[0].get<std::string>());
    EXPECT_FALSE(third.store.websiteDataInUse()->covers("w2"));
}

} // namespace
