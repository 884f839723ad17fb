// A damaged stored document costs only what is damaged: one table of damages, each in one document, against
// what the start must still hold of the others and of the rest of the damaged one.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>

using namespace tav;
using nlohmann::json;

namespace {

const char* const kDocuments[] = {"padInfos", "workspaceInfos", "globalPrefs", "indexPagePrefs"};

// Three workspaces in the sidebar's order w2, w1, w3 (their pads stored w1, w2, w3), each with a setting of its
// own: w1 private and silent, w2 shared and showing badges only, w3 private with a user agent of its own. The
// preferences are all off their defaults, and focus w3.
struct Stored {
    std::map<std::string, std::string> bytes;

    Stored() {
        PadInfoMap pads;
        for (const char* id : {"w1", "w2", "w3"}) {
            PadInfo p = test::pad(std::string("p") + id, id, std::string(id) + ".example");
            p.padURL = "https://" + p.domainID + "/";
            p.padOrigURL = p.padURL;
            pads.insert_or_assign(p.padID, p);
        }
        bytes["padInfos"] = record_json::encodePadInfos(pads);
        WorkspaceInfos infos;
        for (const char* id : {"w2", "w1", "w3"}) {
            infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
            WorkspacePrefs prefs;
            prefs.id = id;
            prefs.privateMode = std::string(id) != "w2";
            prefs.autoRefresh = false;
            prefs.userAgent = "Chrome";
            infos.workspacePrefs.insert_or_assign(id, prefs);
        }
        infos.workspacePrefs.at("w1").playSound = false;
        infos.workspacePrefs.at("w2").badgeOnly = true;
        infos.workspacePrefs.at("w3").userAgent = "Edge";
        bytes["workspaceInfos"] = record_json::encodeWorkspaceInfos(infos);
        GlobalPrefs global;
        global.currFocusedWorkspace = "w3";
        global.autoSlideOut = false;
        global.followWorkspace = false;
        global.autoHideOtherWorkspacePads = false;
        global.autoMute = true;
        global.shortcutCombo = {49, 256};
        bytes["globalPrefs"] = record_json::encodeGlobalPrefs(global);
        IndexPagePrefs index;
        index.searchEngine = "ddg";
        index.suggestionOn = false;
        index.favRecipes = {{"a.example", "A", "", "https://a.example/"}, {"b.example", "B", "", "https://b.example/"}};
        bytes["indexPagePrefs"] = record_json::encodeIndexPagePrefs(index);
    }
};

// What the start holds: the sidebar, which workspaces are private, each one's own settings, the focus, the
// preferences, the index page's, and whether the workspaces document still holds every workspace's settings as
// they were (a workspace whose pads were lost keeps them there, out of the sidebar).
struct Held {
    std::string sidebar = "w2 w1 w3";
    std::string privateOnes = "w1 w3";
    std::string settings = "w2:badges w1:silent w3:Edge";
    std::string focus = "w3";
    std::string prefs = "slide:0 follow:0 hideOthers:0 mute:1 keys:49+256";
    std::string index = "ddg suggest:0 a.example b.example";
    bool workspacesDocument = true;

    bool operator==(const Held&) const = default;
};

void PrintTo(const Held& h, std::ostream* out) {
    *out << "{sidebar \"" << h.sidebar << "\", private \"" << h.privateOnes << "\", settings \"" << h.settings
         << "\", focus \"" << h.focus << "\", prefs \"" << h.prefs << "\", index \"" << h.index
         << "\", workspaces document " << (h.workspacesDocument ? "holds every setting" : "changed") << "}";
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : " ") + part;
    return out;
}

struct Damage {
    const char* name;
    const char* document;
    // Takes the sound bytes; none makes the document unreadable (a link to nothing), "" removes it.
    std::function<std::optional<std::string>(const std::string&)> damage;
    std::function<void(Held&)> expected;
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

std::optional<std::string> cutAt(const std::string& text, int thirds) {
    return text.substr(0, text.size() * thirds / 3);
}

// The document with one value replaced: `at` is a JSON pointer.
std::function<std::optional<std::string>(const std::string&)> with(const char* at, json value) {
    return [at = std::string(at), value](const std::string& text) -> std::optional<std::string> {
        json doc = json::parse(text);
        doc[json::json_pointer(at)] = value;
        return doc.dump();
    };
}

const auto linkToNothing = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
const auto missing = [](const std::string&) -> std::optional<std::string> { return std::string(); };
const auto intact = [](Held&) {};

class DamagedDocuments : public testing::TestWithParam<Damage>, public test::StoreTestBed {
  protected:
    Held held() {
        Held h;
        std::vector<std::string> sidebar, privateOnes, settings;
        for (const auto& group : store.workspaceInfos().workspaceGroups) {
            const std::string id = group.workspaceID.value_or("?");
            sidebar.push_back(id);
            const auto prefs = store.workspacePrefs(id);
            if (!prefs) continue;
            if (prefs->privateMode.value_or(false)) privateOnes.push_back(id);
            std::string own;
            if (prefs->badgeOnly) own += ":badges";
            if (!prefs->playSound) own += ":silent";
            if (prefs->userAgent && *prefs->userAgent != "Chrome") own += ":" + *prefs->userAgent;
            if (!own.empty()) settings.push_back(id + own);
        }
        h.sidebar = joined(sidebar);
        h.privateOnes = joined(privateOnes);
        h.settings = joined(settings);
        const GlobalPrefs& g = prefs.globalPrefs();
        h.focus = g.currFocusedWorkspace;
        std::string keys;
        for (const auto k : g.shortcutCombo)
            keys += (keys.empty() ? "" : "+") + std::to_string(k);
        h.prefs = "slide:" + std::to_string(g.autoSlideOut) + " follow:" + std::to_string(g.followWorkspace) +
                  " hideOthers:" + std::to_string(g.autoHideOtherWorkspacePads) +
                  " mute:" + std::to_string(g.autoMute) + " keys:" + keys;
        const IndexPagePrefs& i = indexPage.indexPagePrefs();
        std::vector<std::string> index{i.searchEngine, "suggest:" + std::to_string(i.suggestionOn)};
        for (const auto& f : i.favRecipes)
            index.push_back(f.domainID);
        h.index = joined(index);
        return h;
    }
};

TEST_P(DamagedDocuments, CostOnlyWhatIsDamaged) {
    const auto& c = GetParam();
    const Stored stored;
    for (const char* key : kDocuments)
        if (key != std::string(c.document)) defaults.setData(key, stored.bytes.at(key));
    const auto damaged = c.damage(stored.bytes.at(c.document));
    if (!damaged)
        defaults.makeUnreadable(c.document, "a link that leads to no file");
    else if (!damaged->empty())
        defaults.setData(c.document, *damaged);
    defaults.forgetWrites();

    tav::loadStoredState(store, prefs, indexPage);
    // What a run does next: the index pad comes and the pads are saved at quit.
    store.addPad(test::pad("index", kIndexPageID, kIndexPageID));
    store.savePadsForQuit();
    Held now = held();
    // Written with the settings it held, or not at all (one that cannot be read stays as it is).
    const auto workspaces = defaults.data("workspaceInfos");
    now.workspacesDocument = defaults.writeCount("workspaceInfos") == 0 ||
                             (workspaces && json::parse(*workspaces)["workspacePrefs"] ==
                                                json::parse(stored.bytes.at("workspaceInfos"))["workspacePrefs"]);

    Held expected;
    c.expected(expected);

    EXPECT_EQ(now, expected);
}

const Damage kDamages[] = {
    {"PadsCutAtAThird", "padInfos", [](const std::string& t) { return cutAt(t, 1); },
     [](Held& h) {
         h.sidebar = "w1";
         h.privateOnes = "w1";
         h.settings = "w1:silent";
     }},
    {"PadsCutAtTwoThirds", "padInfos", [](const std::string& t) { return cutAt(t, 2); },
     [](Held& h) {
         h.sidebar = "w2 w1";
         h.privateOnes = "w1";
         h.settings = "w2:badges w1:silent";
     }},
    {"PadStateOfTheWrongKind", "padInfos", with("/3/padState", "x"), intact},
    {"PadAddressOfTheWrongKind", "padInfos", with("/3/padURL", 5), intact},
    {"APadOfTheWrongKind", "padInfos", with("/3", "p2"),
     [](Held& h) {
         h.sidebar = "w1 w3";
         h.settings = "w1:silent w3:Edge";
     }},
    {"PadsALinkToNothing", "padInfos", linkToNothing, [](Held& h) { h.sidebar = h.privateOnes = h.settings = ""; }},
    {"PadsMissing", "padInfos", missing, [](Held& h) { h.sidebar = h.privateOnes = h.settings = ""; }},
    // Past the cut: w2's private switch and the rest of w1 and w3.
    {"WorkspacesCutAtAThird", "workspaceInfos", [](const std::string& t) { return cutAt(t, 1); },
     [](Held& h) {
         h.privateOnes = "w2 w1 w3";
         h.settings = "w2:badges w1:Safari w3:Safari";
         h.workspacesDocument = false;
     }},
    // Past the cut: w3's user agent.
    {"WorkspacesCutAtTwoThirds", "workspaceInfos", [](const std::string& t) { return cutAt(t, 2); },
     [](Held& h) {
         h.settings = "w2:badges w1:silent w3:Safari";
         h.workspacesDocument = false;
     }},
    {"ASettingOfTheWrongKind", "workspaceInfos", with("/workspacePrefs/w2/badgeOnly", "sometimes"),
     [](Held& h) {
         h.settings = "w1:silent w3:Edge";
         h.workspacesDocument = false;
     }},
    {"AWorkspacesSettingsOfTheWrongKind", "workspaceInfos", with("/workspacePrefs/w2", 5),
     [](Held& h) {
         h.privateOnes = "w2 w1 w3";
         h.settings = "w2:Safari w1:silent w3:Edge";
         h.workspacesDocument = false;
     }},
    // Nothing of the workspaces is known: each starts private, in the pads' order, until the file reads again.
    {"WorkspacesALinkToNothing", "workspaceInfos", linkToNothing,
     [](Held& h) {
         h.sidebar = "w1 w2 w3";
         h.privateOnes = "w1 w2 w3";
         h.settings = "w1:Safari w2:Safari w3:Safari";
     }},
    // Past the cut: the shortcut.
    {"PrefsCutAtTwoThirds", "globalPrefs", [](const std::string& t) { return cutAt(t, 2); },
     [](Held& h) { h.prefs = "slide:0 follow:0 hideOthers:0 mute:1 keys:"; }},
    {"APreferenceOfTheWrongKind", "globalPrefs", with("/autoMute", json::array({1})),
     [](Held& h) { h.prefs = "slide:0 follow:0 hideOthers:0 mute:0 keys:49+256"; }},
    {"PrefsALinkToNothing", "globalPrefs", linkToNothing,
     [](Held& h) {
         h.focus = "";
         h.prefs = "slide:1 follow:1 hideOthers:1 mute:0 keys:";
     }},
    // Past the cut: the second favourite.
    {"IndexCutAtTwoThirds", "indexPagePrefs", [](const std::string& t) { return cutAt(t, 2); },
     [](Held& h) { h.index = "ddg suggest:0 a.example"; }},
    {"AnIndexSettingOfTheWrongKind", "indexPagePrefs", with("/suggestionOn", "no"),
     [](Held& h) { h.index = "ddg suggest:1 a.example b.example"; }},
    {"AFavouriteOfTheWrongKind", "indexPagePrefs", with("/favRecipes/0", 5),
     [](Held& h) { h.index = "ddg suggest:0 b.example"; }},
};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDocuments, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

} // namespace
