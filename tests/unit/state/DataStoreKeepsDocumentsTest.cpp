// What the store does with stored documents it cannot use, on in-memory defaults given the faults of a failing
// disk (a document that cannot be read, copies that cannot be written): which documents it never writes, and
// what it keeps before it replaces one. Also the bound on stored texts.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

#include "platform/TextBound.hpp"
#include "state/StoredStateLoad.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace tav;
using nlohmann::json;

namespace {

using test::pad;

// The suites below take their parameters from this list, and some tests loop over it to compare
// one document with the others. StoredSet::bytes() has to know each key: one added only here would
// get the text of "indexPagePrefs", the answer bytes() falls through to.
const char* const kDocuments[] = {"padInfos", "workspaceInfos", "globalPrefs", "indexPagePrefs"};

// Two workspaces, one private with its own user agent: what losing "workspaceInfos" would cost.
struct StoredSet {
    std::string pads;
    std::string workspaces;
    // The two preference documents hold default values and are encoded by these initialisers,
    // while pads and workspaces are filled in the constructor body. The members are plain strings,
    // so a test may replace one before it calls storeIn(), as the focus tests do with this one.
    std::string global = record_json::encodeGlobalPrefs(GlobalPrefs{});
    std::string index = record_json::encodeIndexPagePrefs(IndexPagePrefs{});

    // Each workspace gets exactly one pad, p1 in w1 and p2 in w2, so the pads and the workspaces
    // are in step until a test damages one of them.
    StoredSet() {
        PadInfoMap map;
        map.insert_or_assign("p1", pad("p1", "w1", "mail.example"));
        map.insert_or_assign("p2", pad("p2", "w2", "chat.example"));
        pads = record_json::encodePadInfos(map);
        WorkspaceInfos infos;
        for (const char* id : {"w1", "w2"}) {
            infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
            WorkspacePrefs prefs;
            prefs.id = id;
            // w1 is stored with the switch explicitly off and w2 with it on. A test can then tell
            // a w1 that was turned private by the load from one that kept the stored choice.
            prefs.privateMode = std::string(id) == "w2";
            prefs.userAgent = "Chrome";
            infos.workspacePrefs.insert_or_assign(id, prefs);
        }
        workspaces = record_json::encodeWorkspaceInfos(infos);
    }
    std::string bytes(const std::string& key) const {
        if (key == "padInfos") return pads;
        if (key == "workspaceInfos") return workspaces;
        if (key == "globalPrefs") return global;
        return index;
    }
    void storeIn(MemoryUserDefaults& defaults) const {
        for (const char* key : kDocuments)
            defaults.setData(key, bytes(key));
        // The write counts start again from here, so what a test later reads from writeCount()
        // leaves out this set-up. A setData() the test makes afterwards is counted.
        defaults.forgetWrites();
    }
};

// The stores, the defaults and the recipes come from StoreTestBed. The suites with parameters add
// testing::WithParamInterface to this class and not testing::TestWithParam, which would bring in
// testing::Test a second time.
struct Keeping : testing::Test, test::StoreTestBed {
    // What a run does after the load: the index pad comes, preferences and favourites change, the index pad
    // is dragged, each a save of its document, and the pads are saved once more at quit.
    void runAfterLoad() {
        // Adding a pad saves the pads and the workspaces, and the next two lines save the other
        // two documents. Each of the four is thus due for a write, and a count of zero after this
        // run means that the store held the write back.
        store.addPad(pad("index", kIndexPageID, kIndexPageID));
        prefs.setAutoSlideOut(false);
        indexPage.setSearchEngine("other");
        store.setPadFrame("index", {10, 20, 300, 400});
        store.savePadsForQuit();
    }
    // Keys of copies written beside `key` in the series.
    std::vector<std::string> copies(const std::string& key, const std::string& series) {
        // The index of a series is itself stored under key + "." + series, for example
        // "padInfos.unreadable", as a JSON array of the full keys of the copies. Each answer can
        // therefore be passed straight to defaults.data(). Without an index the answer is empty,
        // which the tests read as no copy made.
        std::vector<std::string> out;
        if (auto index = defaults.data(key + "." + series))
            for (const auto& e : json::parse(*index))
                out.push_back(e.get<std::string>());
        return out;
    }
};

// ---- a document that exists but cannot be read

class UnreadableDocument : public Keeping, public testing::WithParamInterface<const char*> {};

TEST_P(UnreadableDocument, IsNeverWrittenAndTheRunUsesTheDefaults) {
    const std::string key = GetParam();
    StoredSet stored;
    stored.storeIn(defaults);
    // The document is stored first and the fault is laid over it, so it exists but its bytes
    // cannot be had. That is a different state from an absent document, and the load has to answer
    // false for it.
    defaults.makeUnreadable(key, "Permission denied");

    EXPECT_FALSE(tav::loadStoredState(store, prefs, indexPage)) << "the document is there: no first launch";
    EXPECT_TRUE(documents.leftUntouched(key));
    runAfterLoad();

    // runAfterLoad() changed something in each document, so zero shows that the store holds back
    // the saves of this one for the whole run, the save at quit included.
    EXPECT_EQ(defaults.writeCount(key), 0);
    EXPECT_TRUE(copies(key, "unreadable").empty()) << "nothing to copy";
    if (key == "globalPrefs") {
        EXPECT_EQ(prefs.globalPrefs().autoSlideOut, false) << "changes still apply in memory";
    }
    if (key == "indexPagePrefs") {
        EXPECT_EQ(indexPage.indexPagePrefs().searchEngine, "other");
    }
    for (const char* other : kDocuments) {
        // The workspaces belong to the pads: without them they are left alone as well.
        const bool dependent = key == "padInfos" && std::string(other) == "workspaceInfos";
        if (other != key && !dependent) {
            EXPECT_GT(defaults.writeCount(other), 0) << other << " is still saved";
        }
    }
}

// The key itself becomes the last part of the test's name. GoogleTest accepts only letters, digits
// and underscores there, which these keys satisfy.
INSTANTIATE_TEST_SUITE_P(Documents, UnreadableDocument, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(Keeping, AnUnreadableIndexDocumentIsNotSeededAsIfAbsent) {
    // The recipe gives a seeding something to put among the favourites. With no recipe at hand, an
    // empty list after the load would say little.
    recipes.add({.id = "top.example", .title = "Top", .rURL = "https://top.example"}, true);
    defaults.makeUnreadable("indexPagePrefs", "Input/output error");
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_TRUE(indexPage.indexPagePrefs().favRecipes.empty());
}

// ---- a document nested past the bound: no document of ours nests so deep, so it is one that does not decode

class NestedTooDeep : public Keeping, public testing::WithParamInterface<const char*> {};

TEST_P(NestedTooDeep, IsKeptAsACopyAndTheRunUsesTheDefaults) {
    const std::string key = GetParam();
    StoredSet stored;
    stored.storeIn(defaults);
    // Under a key the reader passes over, in the document or in its first record.
    json doc = json::parse(stored.bytes(key));
    // The pads' document is an array whose element 1 is the first pad's record, and the other
    // three documents are objects that take the key directly. The reference matters: the key is
    // added inside doc, which is dumped below.
    json& holder = doc.is_array() ? doc[1] : doc;
    // One hundred arrays, each inside the one before, make valid JSON. Only the depth can make the
    // document unusable, not its syntax.
    holder["extra"] = json::parse(std::string(100, '[') + std::string(100, ']'));
    // The dumped text is kept in a variable because the copy is compared with it byte for byte. A
    // copy written from parsed values would not be good enough.
    const std::string deep = doc.dump();
    defaults.setData(key, deep);

    EXPECT_FALSE(tav::loadStoredState(store, prefs, indexPage));
    const auto kept = copies(key, "unreadable");
    // The assertion ends the test when there is no copy, so that kept[0] below is not read from an
    // empty vector.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(defaults.data(kept[0]), deep);
    ASSERT_FALSE(documents.keptCopies().empty());
    EXPECT_EQ(documents.keptCopies().front().key, key) << "the user is told";
}

INSTANTIATE_TEST_SUITE_P(Documents, NestedTooDeep, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(Keeping, PreferencesNestedAMillionLevelsDeepAreKeptAsACopy) {
    StoredSet stored;
    stored.storeIn(defaults);
    // The text is two million bytes of balanced brackets. A parser that calls itself for each
    // level could run out of stack here, so reaching the checks at all is part of the test. The
    // test itself does not parse this text: copies() parses the index only.
    defaults.setData("globalPrefs", std::string(1'000'000, '[') + std::string(1'000'000, ']'));
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_EQ(copies("globalPrefs", "unreadable").size(), 1u);
    EXPECT_EQ(prefs.globalPrefs(), GlobalPrefs{});
}

// ---- a document that does not decode: kept aside once, with a sound one in its place

bool decodes(const std::string& key, const std::string& bytes) {
    // Only the presence of a value is asked for, not what it holds. This is enough to tell a sound
    // replacement from text such as "{broken".
    if (key == "padInfos") return record_json::decodePadInfos(bytes).value.has_value();
    if (key == "workspaceInfos") return record_json::decodeWorkspaceInfos(bytes).value.has_value();
    if (key == "globalPrefs") return record_json::decodeGlobalPrefs(bytes).value.has_value();
    return record_json::decodeIndexPagePrefs(bytes).value.has_value();
}

class UndecodableDocument : public Keeping, public testing::WithParamInterface<const char*> {};

TEST_P(UndecodableDocument, IsKeptAsideAndASoundOneTakesItsPlaceSoTheNextStartHasNothingToTell) {
    const std::string key = GetParam();
    StoredSet stored;
    stored.storeIn(defaults);
    // The text is not valid JSON, so it suits all four documents whatever form each of them has.
    defaults.setData(key, "{broken");

    tav::loadStoredState(store, prefs, indexPage);
    ASSERT_FALSE(documents.keptCopies().empty());
    EXPECT_EQ(documents.keptCopies().front().key, key);
    const auto kept = copies(key, "unreadable");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(defaults.data(kept[0]), "{broken");
    // The document is looked at right after the load, with no change or save by the test in
    // between. The replacement must therefore be written by the load itself, not by some later
    // save.
    const auto now = defaults.data(key);
    ASSERT_TRUE(now);
    EXPECT_TRUE(decodes(key, *now)) << *now;

    // The second load on the same defaults stands for the next start. It finds the replacement and
    // not the broken text, so the list of kept copies must come out empty, though the copy itself
    // is still stored.
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_TRUE(documents.keptCopies().empty()) << "told again at every start";
}

INSTANTIATE_TEST_SUITE_P(Documents, UndecodableDocument, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- a document that does not decode and cannot be copied

class CopyNotWritten : public Keeping, public testing::WithParamInterface<const char*> {};

TEST_P(CopyNotWritten, LeavesTheDocumentAsItIsAndSaysSo) {
    const std::string key = GetParam();
    // The capture has to exist before the load, since the messages checked at the end are logged
    // during it.
    test::LogCapture log;
    StoredSet stored;
    stored.storeIn(defaults);
    defaults.setData(key, "{broken");
    // The fault covers the keys of the copies, which go on after the dash. The index, key +
    // ".unreadable", has no dash and could still be written. That it is absent below shows that
    // the store adds no entry for a copy it failed to write.
    defaults.failWritesOf(key + ".unreadable-");

    tav::loadStoredState(store, prefs, indexPage);
    runAfterLoad();

    EXPECT_EQ(defaults.data(key), "{broken");
    // storeIn() cleared the counts and the setData() above made one write. A count of 2 would mean
    // that the load or the run had replaced a document of which no copy exists.
    EXPECT_EQ(defaults.writeCount(key), 1) << "only the test's own write";
    EXPECT_FALSE(defaults.data(key + ".unreadable")) << "no index names a copy that is not there";
    EXPECT_FALSE(log.contains("\"" + key + "\" is kept as")) << "the log claims no copy";
    EXPECT_TRUE(log.contains("No copy of the stored \"" + key + "\""));
}

INSTANTIATE_TEST_SUITE_P(Documents, CopyNotWritten, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- the workspaces when the pads are lost: every setting stays stored; left as they are while the pads are

struct PadsLostCase {
    const char* name;
    // Called after the sound documents are stored and before the load. The faults here touch only
    // the pads' keys, so the write count of "workspaceInfos" still starts at zero.
    std::function<void(MemoryUserDefaults&)> fault;
    // Rewritten with the workspaces whose pads were lost out of the sidebar; else left as they were.
    bool workspacesRewritten;
};

void PrintTo(const PadsLostCase& c, std::ostream* out) { *out << c.name; }

class PadsLost : public Keeping, public testing::WithParamInterface<PadsLostCase> {};

// Both outcomes are held to the same final rule: whether or not the document was rewritten, the
// settings stored in it equal those from before the load. Losing the pads may change the sidebar
// but must not cost a user agent or a private switch.
TEST_P(PadsLost, TheWorkspacesKeepEverySetting) {
    const auto& c = GetParam();
    StoredSet stored;
    stored.storeIn(defaults);
    c.fault(defaults);

    tav::loadStoredState(store, prefs, indexPage);
    runAfterLoad();

    if (c.workspacesRewritten) {
        EXPECT_GT(defaults.writeCount("workspaceInfos"), 0);
    } else {
        // Both checks are needed for a document left alone: the count rules out a write of equal
        // bytes, and the comparison rules out changed ones.
        EXPECT_EQ(defaults.writeCount("workspaceInfos"), 0);
        EXPECT_EQ(defaults.data("workspaceInfos"), stored.workspaces);
    }
    // Only the settings are compared, since the groups may differ: the index pad is added, and
    // workspaces whose pads were lost leave the sidebar. Comparing parsed JSON also keeps the
    // order of keys out of the result.
    EXPECT_EQ(json::parse(*defaults.data("workspaceInfos"))["workspacePrefs"],
              json::parse(stored.workspaces)["workspacePrefs"]);
    EXPECT_TRUE(copies("workspaceInfos", "unreadable").empty()) << "nothing of the workspaces was damaged";
}

// The line runs between pads that are replaced and pads that stay. Once a copy is kept, the pads'
// document is rewritten and the workspaces follow it. If the copy fails or the pads cannot be
// read, the pads stay for the next start, and the workspaces must still match them then.
INSTANTIATE_TEST_SUITE_P(
    Faults, PadsLost,
    testing::Values(
        PadsLostCase{"PadsUsable", [](MemoryUserDefaults&) {}, true},
        PadsLostCase{"PadsDoNotDecode", [](MemoryUserDefaults& d) { d.setData("padInfos", "[\"a\"]"); }, true},
        // Left as they are, the pads are read again at the next start: so are the workspaces.
        PadsLostCase{"PadsCannotBeCopied",
                     [](MemoryUserDefaults& d) {
                         d.setData("padInfos", "[\"a\"]");
                         // The write of "padInfos" itself goes through, and only its copies fail.
                         // The load thus finds pads that do not decode and has nowhere to keep
                         // them.
                         d.failWritesOf("padInfos.unreadable-");
                     },
                     false},
        PadsLostCase{"PadsCannotBeRead",
                     [](MemoryUserDefaults& d) { d.makeUnreadable("padInfos", "Permission denied"); }, false}),
    [](const testing::TestParamInfo<PadsLostCase>& info) { return std::string(info.param.name); });

// ---- the focused workspace when the pads are lost

struct FocusCase {
    const char* name;
    std::function<void(MemoryUserDefaults&)> fault;
    // The workspace the user shows after the start on the index page, if any.
    const char* shown;
    // The focused workspace expected in the stored preferences after the save at quit. It can
    // differ from the one in memory, which the test checks separately.
    const char* storedFocus;
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

class FocusWhilePadsLost : public Keeping, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusWhilePadsLost, TheStoredFocusedWorkspaceStaysUnlessTheUserShowsOneThatIsSaved) {
    const auto& c = GetParam();
    StoredSet stored;
    GlobalPrefs global;
    // The focus is set on w2 and encoded again before storeIn(), which writes whatever the member
    // holds at that moment.
    global.currFocusedWorkspace = "w2";
    stored.global = record_json::encodeGlobalPrefs(global);
    stored.storeIn(defaults);
    c.fault(defaults);

    tav::loadStoredState(store, prefs, indexPage);
    // No main pad for "w2" among the pads read: the start shows the index page.
    store.addPad(pad("index", kIndexPageID, kIndexPageID));
    // This is the change that could do harm: saved as it stands, it would replace the stored "w2"
    // with the index page, although the user did not choose to leave w2.
    prefs.setCurrFocusedWorkspace(kIndexPageID);
    // The user opens a new workspace, goes back to the index page and returns. The focus moves
    // several times, so the rule is tried on a sequence and not just on one change. The last move
    // ends on the shown workspace, which is what memory must hold.
    if (c.shown) {
        store.addPad(pad("p9", c.shown, "new.example"));
        prefs.setCurrFocusedWorkspace(c.shown);
        prefs.setCurrFocusedWorkspace(kIndexPageID);
        prefs.setCurrFocusedWorkspace(c.shown);
    }
    // Changing another preference shows that only the focused workspace is held back. Were the
    // whole document left unsaved, the check on autoSlideOut below would fail.
    prefs.setAutoSlideOut(false);
    store.savePadsForQuit();

    const auto saved = record_json::decodeGlobalPrefs(*defaults.data("globalPrefs"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value->currFocusedWorkspace, c.storedFocus);
    EXPECT_EQ(saved.value->autoSlideOut, false) << "the rest is saved as ever";
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, c.shown ? c.shown : kIndexPageID) << "in memory";
}

// An empty list of pads is sound, so nothing is lost and the index page is stored as the focus.
// Unreadable pads are not written, so a new w9 would not be there at the next start and "w2" stays
// even when w9 is shown. Pads that do not decode are replaced by ones that include w9, so "w9" may
// be stored; without it "w2" stays.
INSTANTIATE_TEST_SUITE_P(
    Faults, FocusWhilePadsLost,
    testing::Values(
        FocusCase{"PadsUsable", [](MemoryUserDefaults& d) { d.setData("padInfos", "[]"); }, nullptr, kIndexPageID},
        FocusCase{"PadsCannotBeRead", [](MemoryUserDefaults& d) { d.makeUnreadable("padInfos", "Permission denied"); },
                  nullptr, "w2"},
        FocusCase{"PadsCannotBeReadAndANewWorkspaceIsShown",
                  [](MemoryUserDefaults& d) { d.makeUnreadable("padInfos", "Permission denied"); }, "w9", "w2"},
        FocusCase{"PadsDoNotDecode", [](MemoryUserDefaults& d) { d.setData("padInfos", "[\"a\"]"); }, nullptr, "w2"},
        FocusCase{"PadsDoNotDecodeAndANewWorkspaceIsShown",
                  [](MemoryUserDefaults& d) { d.setData("padInfos", "[\"a\"]"); }, "w9", "w9"}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(Keeping, TheCopiesKeptAtLoadAreNamedOnceAndTheSameBytesAgainNameTheSameCopies) {
    StoredSet stored;
    stored.storeIn(defaults);
    defaults.setData("padInfos", "[\"a\"]");
    defaults.setData("globalPrefs", "{broken");

    tav::loadStoredState(store, prefs, indexPage);
    const auto padCopies = copies("padInfos", "unreadable");
    const auto prefsCopies = copies("globalPrefs", "unreadable");
    ASSERT_EQ(padCopies.size(), 1u);
    ASSERT_EQ(prefsCopies.size(), 1u);
    // The lambda reads the list anew at each call, so the same helper serves after each of the
    // loads below.
    const auto named = [&] {
        std::vector<std::string> out;
        for (const auto& kept : documents.keptCopies())
            out.push_back(kept.key + " " + kept.copyKey);
        return out;
    };
    // The order is part of the check: the pads are named before the preferences.
    const std::vector<std::string> expected{"padInfos " + padCopies[0], "globalPrefs " + prefsCopies[0]};
    EXPECT_EQ(named(), expected);

    // A sound document took the place of the one kept aside: the next start has nothing to name again.
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_TRUE(documents.keptCopies().empty());
    EXPECT_EQ(copies("padInfos", "unreadable"), padCopies) << "the copy stays";

    // The same bytes put back: no new copy, and the ones kept are named again.
    stored.storeIn(defaults);
    // storeIn() has just put sound documents back, and these two lines restore exactly the earlier
    // bad bytes. The copies must be recognised by their content: the lists keep one entry each,
    // and the same copy keys are named again.
    defaults.setData("padInfos", "[\"a\"]");
    defaults.setData("globalPrefs", "{broken");
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_EQ(named(), expected);
    EXPECT_EQ(copies("padInfos", "unreadable"), padCopies);
    EXPECT_EQ(copies("globalPrefs", "unreadable"), prefsCopies);

    // Usable documents: nothing to name.
    stored.storeIn(defaults);
    // The copies of earlier loads are still stored, yet nothing may be named. What counts is the
    // state of the documents at this load, not the existence of copies.
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_TRUE(documents.keptCopies().empty());
}

// ---- the bound on stored texts

constexpr std::size_t kBound = text_bound::kMaxBytes;

struct BoundCase {
    const char* name;
    const char* document;
    // Tries to store the text; answers whether the store now holds it.
    std::function<bool(test::StoreTestBed&, const std::string&)> store;
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

class StoredTextBound : public Keeping, public testing::WithParamInterface<BoundCase> {};

TEST_P(StoredTextBound, TakesTheBoundAndRefusesOneByteMore) {
    const auto& c = GetParam();
    // The pad and the favourite are the ones the cases edit. Both are put in before the counts are
    // cleared, so that their own saves do not count as a write of the refused text.
    seedPads({pad("p1", "w1", "mail.example")});
    indexPage.addFavRecipe("fav.example", "https://fav.example/");
    defaults.forgetWrites();
    const std::string longest = "https://x/" + std::string(kBound - 10, 'a');
    const std::string over = longest + "a";

    // The refused text has to come first. Once the longest allowed one is stored, the write count
    // is above zero and could no longer show that the refusal wrote nothing.
    EXPECT_FALSE(c.store(*this, over));
    EXPECT_EQ(defaults.writeCount(c.document), 0);
    EXPECT_TRUE(c.store(*this, longest));
    EXPECT_GT(defaults.writeCount(c.document), 0);
}

// Needs at least one pad, since begin() of an empty map must not be dereferenced. The tests that
// call it hold a single pad, p1, so the first is the one they mean.
const PadInfo& first(const DataStore& s) { return s.padInfos().begin()->second; }

INSTANTIATE_TEST_SUITE_P(Fields, StoredTextBound,
                         testing::Values(BoundCase{"PadAddress", "padInfos",
                                                   [](test::StoreTestBed& b, const std::string& t) {
                                                       b.store.setPadURL("p1", t);
                                                       // The comparison takes in the whole text, so a
                                                       // setter that cut it to the bound would not count as
                                                       // having stored it.
                                                       return first(b.store).padURL == t;
                                                   }},
                                         BoundCase{"PadIcon", "padInfos",
                                                   [](test::StoreTestBed& b, const std::string& t) {
                                                       b.store.setPadIcon("p1", t, true);
                                                       return first(b.store).padPrimaryIcon == t;
                                                   }},
                                         BoundCase{"NewPadAddress", "padInfos",
                                                   [](test::StoreTestBed& b, const std::string& t) {
                                                       // The ID is made from the length of the text, so the
                                                       // two attempts of the test use different pads. The
                                                       // second cannot fail, or seem to succeed, because of
                                                       // what the first one left behind. NewFavourite
                                                       // builds its names in the same way.
                                                       PadInfo p =
                                                           pad("p" + std::to_string(t.size()), "w9", "new.example");
                                                       p.padURL = t;
                                                       return b.store.addPad(p) &&
                                                              b.store.padInfos().count(p.padID) == 1;
                                                   }},
                                         BoundCase{"FavouriteAddress", "indexPagePrefs",
                                                   [](test::StoreTestBed& b, const std::string& t) {
                                                       b.indexPage.updateFavRecipe("fav.example", "", t, "");
                                                       // The dereference relies on the favourite the test
                                                       // added before calling the case.
                                                       return b.indexPage.favRecipe("fav.example")->url == t;
                                                   }},
                                         BoundCase{"NewFavourite", "indexPagePrefs",
                                                   [](test::StoreTestBed& b, const std::string& t) {
                                                       return b.indexPage.addFavRecipe("new" + std::to_string(t.size()),
                                                                                       t);
                                                   }}),
                         [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST_F(Keeping, StoredPadTextsOverTheBoundAreClearedAtLoad) {
    PadInfo bloated = pad("p1", "w1", "mail.example");
    bloated.padOrigURL = "https://mail.example/";
    // The address is over 32 MiB, and the icon on the next line is just 6 bytes over the bound.
    // The title stays short, to show that a pad with oversized texts is not dropped as a whole.
    bloated.padURL = "https://mail.example/?" + std::string(32 * 1024 * 1024, 'q');
    bloated.padPrimaryIcon = "data:," + std::string(kBound, 'i');
    bloated.padTitle = "Mail";
    PadInfoMap map;
    map.insert_or_assign("p1", bloated);
    // The record is encoded directly and not added through the store, whose setters refuse such
    // texts. It stands for a document that already holds them.
    defaults.setData("padInfos", record_json::encodePadInfos(map));

    tav::loadStoredState(store, prefs, indexPage);
    const PadInfo& loaded = first(store);
    // The address is not left empty: it comes back as the one in padOrigURL, so the pad still has
    // a page to show. The icon has no such second source and becomes empty.
    EXPECT_EQ(loaded.padURL, "https://mail.example/");
    EXPECT_EQ(loaded.padPrimaryIcon, "");
    EXPECT_EQ(loaded.padTitle, "Mail");
    store.savePadsForQuit();
    // The limit is put on the whole stored document here. If either oversized text were written
    // back, the document alone would exceed it.
    EXPECT_LT(defaults.data("padInfos")->size(), kBound);
}

// Every stored text of every document keeps to the bound when it is read: a field past it takes its default, the
// rest of the document stands, and what is written back is small again.
struct StoredFieldCase {
    const char* name;
    const char* document;
    // Puts the text into one field of the stored document, and sets another field off its default.
    void (*put)(json& doc, const std::string& text);
    // What the run holds of the two fields.
    std::string (*field)(const test::StoreTestBed&);
    // A second field of the same document, set away from its default by put(). If the load dropped
    // the whole document because of the long text, this one would fall back as well and give the
    // case away.
    std::string (*other)(const test::StoreTestBed&);
    // The value as text, in the form std::to_string gives: 1.5 becomes "1.500000", and a bool
    // becomes "1" or "0".
    std::string otherExpected;
};

void PrintTo(const StoredFieldCase& c, std::ostream* out) { *out << c.name; }

class StoredFieldOverTheBound : public Keeping, public testing::WithParamInterface<StoredFieldCase> {
  protected:
    // Stores the text in the case's field, loads, and runs; answers what the run holds of the field.
    std::string loadWith(const std::string& text) {
        const auto& c = GetParam();
        StoredSet stored;
        stored.storeIn(defaults);
        // The text is put into the parsed document and dumped again, so the result is valid JSON
        // with one field changed. Length is what the load has to judge, not broken syntax.
        json doc = json::parse(stored.bytes(c.document));
        c.put(doc, text);
        defaults.setData(c.document, doc.dump());
        tav::loadStoredState(store, prefs, indexPage);
        EXPECT_EQ(c.other(*this), c.otherExpected) << "the rest of the document stands";
        return c.field(*this);
    }
};

TEST_P(StoredFieldOverTheBound, TakesItsDefaultAndIsNotWrittenBack) {
    const std::string over(kBound + 1, 'x');
    EXPECT_EQ(loadWith(over), "");
    runAfterLoad();
    // The sizes are those of whole documents. One that still held the text of kBound + 1 bytes
    // could not be below kBound, wherever in the document it was.
    for (const char* key : kDocuments)
        EXPECT_LT(defaults.data(key)->size(), kBound) << key;
}

// At exactly kBound bytes the text must come through unchanged. The document around it is larger
// than the bound, so this also shows that the bound applies to each text and not to the document.
TEST_P(StoredFieldOverTheBound, IsKeptAtTheBound) {
    const std::string longest(kBound, 'x');
    EXPECT_EQ(loadWith(longest), longest);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, StoredFieldOverTheBound,
    testing::Values(
        StoredFieldCase{"PadTitle", "padInfos",
                        [](json& d, const std::string& t) {
                            d[1]["padTitle"] = t;
                            d[1]["zoom"] = 1.5;
                            // A record that does not read whole is kept when it has an address to show.
                            d[1]["padURL"] = "https://mail.example/";
                        },
                        [](const test::StoreTestBed& b) { return b.store.padInfos().at("p1").padTitle; },
                        [](const test::StoreTestBed& b) { return std::to_string(b.store.padInfos().at("p1").zoom); },
                        "1.500000"},
        StoredFieldCase{
            "WorkspaceUserAgent", "workspaceInfos",
            [](json& d, const std::string& t) {
                d["workspacePrefs"]["w1"]["userAgent"] = t;
                d["workspacePrefs"]["w1"]["badgeOnly"] = true;
            },
            [](const test::StoreTestBed& b) { return b.store.workspacePrefs("w1")->userAgent.value_or(""); },
            [](const test::StoreTestBed& b) { return std::to_string(b.store.workspacePrefs("w1")->badgeOnly); }, "1"},
        StoredFieldCase{"FocusedWorkspace", "globalPrefs",
                        [](json& d, const std::string& t) {
                            d["currFocusedWorkspace"] = t;
                            d["autoMute"] = true;
                        },
                        [](const test::StoreTestBed& b) { return b.prefs.globalPrefs().currFocusedWorkspace; },
                        [](const test::StoreTestBed& b) { return std::to_string(b.prefs.globalPrefs().autoMute); },
                        "1"},
        StoredFieldCase{
            "SearchEngine", "indexPagePrefs",
            [](json& d, const std::string& t) {
                d["searchEngine"] = t;
                d["suggestionOn"] = false;
            },
            [](const test::StoreTestBed& b) { return b.indexPage.indexPagePrefs().searchEngine; },
            [](const test::StoreTestBed& b) { return std::to_string(b.indexPage.indexPagePrefs().suggestionOn); }, "0"},
        StoredFieldCase{
            "FavouriteTitle", "indexPagePrefs",
            [](json& d, const std::string& t) {
                // The list is replaced by a single favourite with an ID the test knows. The title
                // takes the long text and the address serves as the other field, so the favourite
                // must survive with only its title emptied.
                d["favRecipes"] = json::array(
                    {{{"domainID", "fav.example"}, {"title", t}, {"icon", ""}, {"url", "https://fav.example/"}}});
            },
            [](const test::StoreTestBed& b) { return b.indexPage.favRecipe("fav.example")->title; },
            [](const test::StoreTestBed& b) { return b.indexPage.favRecipe("fav.example")->url; },
            "https://fav.example/"}),
    [](const testing::TestParamInfo<StoredFieldCase>& info) { return std::string(info.param.name); });

// ---- the workspaces' own document lost: a workspace whose own private switch cannot be read starts private, with
// what could be read of the rest

// The stored workspaces with a badge-only w1 listed after w2, and one field of w2 of the wrong kind: the
// document does not decode, but most of it reads.
std::string workspacesReadableInPart() {
    json doc = json::parse(StoredSet().workspaces);
    // The groups are put in the order w2, w1, the reverse of the pads. If the sidebar came out as
    // w1, w2, it would have been rebuilt from the pads and not read from the damaged document.
    doc["workspaceGroups"] = json::array({doc["workspaceGroups"][1], doc["workspaceGroups"][0]});
    doc["workspacePrefs"]["w1"]["badgeOnly"] = true;
    doc["workspacePrefs"]["w1"]["userAgent"] = "Edge";
    // The field holds a string where a bool belongs. The text is still valid JSON and the private
    // switches of both workspaces are untouched, so neither may be made private by the load.
    doc["workspacePrefs"]["w2"]["playSound"] = "loud";
    return doc.dump();
}

struct WorkspacesLostCase {
    const char* name;
    std::function<void(MemoryUserDefaults&)> fault;
    // The workspaces made private, of w1 and w2 (shared and private as stored).
    std::vector<std::string> madePrivate;
    // What the run holds of w1 afterwards (a new workspace takes its service's user agent), and the sidebar's
    // order.
    bool badgeOnly;
    // In the cases where nothing could be read this is "Safari", while "Chrome" is what was
    // stored. The value thus shows that the workspace was made anew.
    std::optional<std::string> userAgent;
    std::vector<std::string> order;
};

void PrintTo(const WorkspacesLostCase& c, std::ostream* out) { *out << c.name; }

class WorkspacesLost : public Keeping, public testing::WithParamInterface<WorkspacesLostCase> {};

TEST_P(WorkspacesLost, AWorkspaceStartsPrivateUnlessItsOwnSwitchReadsWithWhatCouldBeReadOfItsOtherSettings) {
    const auto& c = GetParam();
    StoredSet stored;
    stored.storeIn(defaults);
    c.fault(defaults);

    tav::loadStoredState(store, prefs, indexPage);
    // The list is compared before the run goes on, and in order. It names only workspaces the load
    // itself made private, so w2, stored as private, is missing from it when its switch reads.
    EXPECT_EQ(store.keptPrivate(), c.madePrivate) << "the user is told of each";
    runAfterLoad();

    for (const std::string id : {"w1", "w2"}) {
        const auto prefs = store.workspacePrefs(id);
        ASSERT_TRUE(prefs) << id;
        const bool made = std::find(c.madePrivate.begin(), c.madePrivate.end(), id) != c.madePrivate.end();
        // w2 is private in each case, by its stored switch or because it was made so. For w1 it
        // depends on the case: true with {"w1", "w2"} made private, false with the empty list,
        // where its stored choice was read.
        EXPECT_EQ(prefs->privateMode, made || id == "w2")
            << id << ": its pages keep to its own data unless it is known to share it";
    }
    const auto w1 = store.workspacePrefs("w1");
    EXPECT_EQ(w1->badgeOnly, c.badgeOnly);
    EXPECT_EQ(w1->userAgent, c.userAgent);
    std::vector<std::string> order;
    // runAfterLoad() added the index page's pad, so its group may be in the list. It is skipped
    // because the cases describe only the order of w1 and w2.
    for (const auto& group : store.workspaceInfos().workspaceGroups)
        if (group.workspaceID && *group.workspaceID != kIndexPageID) order.push_back(*group.workspaceID);
    EXPECT_EQ(order, c.order);

    // Until the user says otherwise.
    store.setPrivateMode("w1", false);
    EXPECT_EQ(store.workspacePrefs("w1")->privateMode, false);
}

// When nothing can be read, w1 loses its settings and the order follows the pads, p1 before p2.
// When the document reads in part, w1 keeps "Edge" and its badge-only setting, the sidebar keeps
// w2 before w1, and no workspace is made private.
INSTANTIATE_TEST_SUITE_P(
    Faults, WorkspacesLost,
    testing::Values(WorkspacesLostCase{"Unreadable",
                                       [](MemoryUserDefaults& d) { d.makeUnreadable("workspaceInfos", "I/O error"); },
                                       {"w1", "w2"},
                                       false,
                                       "Safari",
                                       {"w1", "w2"}},
                    WorkspacesLostCase{"NoJson",
                                       [](MemoryUserDefaults& d) { d.setData("workspaceInfos", "{broken"); },
                                       {"w1", "w2"},
                                       false,
                                       "Safari",
                                       {"w1", "w2"}},
                    WorkspacesLostCase{
                        "ReadsInPart",
                        [](MemoryUserDefaults& d) { d.setData("workspaceInfos", workspacesReadableInPart()); },
                        {},
                        true,
                        "Edge",
                        {"w2", "w1"}}),
    [](const testing::TestParamInfo<WorkspacesLostCase>& info) { return std::string(info.param.name); });

// ---- the workspaces' document damaged in one place: what stands elsewhere in it still reads

// Three workspaces in the sidebar's order w1, w2, w3, whose pads were made in another order; w2 shows badges only
// and may use the camera, w3 has a user agent of its own.
struct ThreeWorkspaces {
    std::string pads;
    std::string workspaces;

    ThreeWorkspaces() {
        PadInfoMap map;
        // The pads go in as w1, w3, w2, while the groups below go in as w1, w2, w3. Only the
        // workspaces' document can therefore supply the order the test expects.
        for (const char* id : {"w1", "w3", "w2"})
            map.insert_or_assign(std::string("p") + id, pad(std::string("p") + id, id, std::string(id) + ".example"));
        pads = record_json::encodePadInfos(map);
        WorkspaceInfos infos;
        for (const char* id : {"w1", "w2", "w3"}) {
            infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
            WorkspacePrefs prefs;
            prefs.id = id;
            prefs.userAgent = "Chrome";
            infos.workspacePrefs.insert_or_assign(id, prefs);
        }
        // The reference points into the map, so the changes below reach what is encoded at the
        // end. They set w2 and w3 apart from the common settings, so that a value lost from either
        // one shows.
        WorkspacePrefs& w2 = infos.workspacePrefs.at("w2");
        w2.badgeOnly = true;
        w2.mediaEnabled = true;
        w2.mediaOrigins = {{"https://w2.example", true}};
        infos.workspacePrefs.at("w3").userAgent = "Edge";
        workspaces = record_json::encodeWorkspaceInfos(infos);
    }
};

// The first `from` in the text made `to`; the text unchanged when it holds none, which the case then sees.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is changed. find() answers npos when there is none, and the test
    // then stops at its check that the damaged text no longer decodes.
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct DamageCase {
    const char* name;
    std::string (*damage)(const std::string& sound);
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedWorkspaces : public Keeping, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedWorkspaces, KeepEachWorkspacesPlaceAndWhatReadsOfItsSettings) {
    const ThreeWorkspaces stored;
    const std::string damaged = GetParam().damage(stored.workspaces);
    // This guards the cases themselves. If the encoder wrote its text differently, a replacement
    // could find nothing to change, and the test would pass on an undamaged document.
    ASSERT_FALSE(record_json::decodeWorkspaceInfos(damaged)) << "the case damages the document: " << damaged;
    defaults.setData("padInfos", stored.pads);
    defaults.setData("workspaceInfos", damaged);

    tav::loadStoredState(store, prefs, indexPage);

    std::vector<std::string> order;
    for (const auto& group : store.workspaceInfos().workspaceGroups)
        order.push_back(group.workspaceID.value_or("?"));
    EXPECT_EQ(order, (std::vector<std::string>{"w1", "w2", "w3"})) << "the sidebar's order, not the pads'";
    const auto w2 = store.workspacePrefs("w2");
    ASSERT_TRUE(w2);
    EXPECT_TRUE(w2->badgeOnly);
    EXPECT_EQ(w2->mediaEnabled, true);
    EXPECT_EQ(w2->mediaOrigins, (std::map<std::string, bool>{{"https://w2.example", true}}));
    EXPECT_EQ(store.workspacePrefs("w3")->userAgent, "Edge");
    // No case stores a workspace as shared, so the load has no reason to treat any of the three as
    // such, even where most of the document reads.
    for (const char* id : {"w1", "w2", "w3"})
        EXPECT_EQ(store.workspacePrefs(id)->privateMode, true) << id;
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedWorkspaces,
                         testing::Values(DamageCase{"AGroupOfTheWrongForm",
                                                    [](const std::string& t) {
                                                        // The text remains valid JSON and only the type of
                                                        // one member is wrong. The group must keep its place
                                                        // between w1 and w3 all the same, as its ID can
                                                        // still be read.
                                                        return replaced(t, R"({"workspaceID":"w2","workspaces":[]})",
                                                                        R"({"workspaceID":"w2","workspaces":"none"})");
                                                    }},
                                         DamageCase{"ACommaMissingInTheGroups",
                                                    [](const std::string& t) {
                                                        // Without the comma the text is not valid JSON, so
                                                        // an ordinary parse of the whole fails. The group's
                                                        // ID stands before the damage, and the groups and
                                                        // settings elsewhere must still be found.
                                                        return replaced(t, R"({"workspaceID":"w2","workspaces":[]})",
                                                                        R"({"workspaceID":"w2" "workspaces":[]})");
                                                    }},
                                         DamageCase{"AValueCutInAnEarlierWorkspacesSettings",
                                                    [](const std::string& t) {
                                                        // The replacement hits the first such member in the
                                                        // text, and "tru" is no JSON value. The settings
                                                        // that come later, among them the user agent of w3,
                                                        // must be read in spite of it.
                                                        return replaced(t, R"("playSound":true)", R"("playSound":tru)");
                                                    }},
                                         DamageCase{"CutShort",
                                                    [](const std::string& t) {
                                                        const std::string last = R"("userAgent":"Edge")";
                                                        // The cut falls right after the closing quote of the
                                                        // last "Edge", so the value is complete while the
                                                        // brackets around it are not closed. The last
                                                        // complete member before the end must count as read.
                                                        return t.substr(0, t.rfind(last) + last.size());
                                                    }}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The counterpart of the tests on lost workspaces: with a document that reads, the load must not
// turn anything private. A rule that made each workspace private at every start would pass the
// others but fail here.
TEST_F(Keeping, ReadableWorkspacesKeepTheUsersPrivateMode) {
    StoredSet stored;
    stored.storeIn(defaults);
    tav::loadStoredState(store, prefs, indexPage);
    runAfterLoad();
    EXPECT_TRUE(store.keptPrivate().empty());
    EXPECT_EQ(store.workspacePrefs("w1")->privateMode, false) << "the user's choice stands";
}

// ---- a folder named after the pads' document, on real files

TEST(FolderInPlaceOfPads, LeavesTheWorkspacesAsTheyWere) {
    test::TempDir tmp;
    FileUserDefaults defaults(tmp.file("defaults"));
    StoredSet stored;
    // storeIn() is not used because it would also store "padInfos" as a document, and that name is
    // needed for the folder.
    for (const char* key : {"workspaceInfos", "globalPrefs", "indexPagePrefs"})
        defaults.setData(key, stored.bytes(key));
    // mkdir makes only the last part of the path, so the directory of the defaults has to exist by
    // now. The result is asserted because without the folder the pads would merely be absent,
    // which is another case.
    ASSERT_EQ(mkdir(tmp.file("defaults/padInfos").c_str(), 0700), 0);
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    // The objects are put together by hand because StoreTestBed works on in-memory defaults. Each
    // one is passed to those declared after it, and C++ destroys locals in reverse order, so the
    // stores go before the documents and defaults they were given.
    StoredDocuments documents(defaults, scheduler);
    GlobalPrefsStore prefs(documents);
    IndexPageStore indexPage(documents, recipes);
    DataStore store(documents, recipes, scheduler, fetcher);

    EXPECT_FALSE(tav::loadStoredState(store, prefs, indexPage)) << "no first launch";
    EXPECT_TRUE(documents.leftUntouched("padInfos"));
    store.addPad(pad("index", kIndexPageID, kIndexPageID)); // saves the pads and the workspaces
    store.savePadsForQuit();

    // The run has added a pad and saved for quit, yet the bytes must be the same as those stored
    // at the beginning. The folder counts as pads that cannot be read, so the workspaces are held
    // back with them.
    EXPECT_EQ(defaults.data("workspaceInfos"), stored.workspaces) << "nothing dropped";
    struct stat st {};
    // The kind of entry is taken from the file system and not from the defaults. It shows that the
    // folder was not removed or replaced by a file when the pads were due to be saved.
    ASSERT_EQ(stat(tmp.file("defaults/padInfos").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << "left as it is";
}

} // namespace
