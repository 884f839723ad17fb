// Stored documents: a table of small fixture documents mapped to readable or not, plus the exact bytes
// each record writes, since the stored form is read by earlier and later versions of the program.
#include "state/RecordJson.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tav;
using namespace tav::record_json;
using nlohmann::json;

namespace {

// A complete pad record. The tests parse it before use, so the order of its keys carries no
// meaning here.
const char* kPad =
    R"({"padID":"p1","domainID":"mail.example","workspaceID":"w1","isMainPad":true,"padURL":"https://a/",)"
    R"("padOrigURL":"","padPrimaryIcon":"","padSecondaryIcon":"","padTitle":"","padState":0,"padPosition":6,)"
    R"("padFrame":[[0.0,0.0],[0.0,0.0]],"hideOnBlur":true,"followWorkspace":true,"alpha":1.0,"zoom":0.9,)"
    R"("hasNotification":false,"offloaded":false})";

// Serves as input and as expected output: GlobalPrefsGoldenBytes and UnknownKeysAreNotWrittenBack
// compare it byte for byte with what the encoder writes. Key order, spacing and number form
// therefore count, and the values have to equal those of a default GlobalPrefs.
const char* kGlobal =
    R"({"hideAllIcons":false,"followWorkspace":true,"autoHideOtherWorkspacePads":true,)"
    R"("blackWhiteStatusIcon":false,"mainFrame":[[0.0,0.0],[0.0,0.0]],"mainState":0,"mainPosition":6,)"
    R"("currFocusedWorkspace":"","autoSlideOut":true,"autoMute":false,"enableFullScreen":true,)"
    R"("hideStatusIcon":false,"launchAtLogin":false,"showIconAtDock":false,"shortcutCombo":[],)"
    R"("disableMouseSlide":false,"disableBothEdgeSlide":true,"fasterSlide":false,"currScreenNumber":0,)"
    R"("multiScreenBehavior":0,"padTriggerPlace":0})";

// Input for the reading cases, which reach into the group at index 0 and the prefs entry "w1". The
// written form is pinned separately in WorkspaceInfosGoldenBytes.
const char* kWorkspaces =
    R"({"workspaceGroups":[{"workspaceID":"w1","workspaces":[]}],"workspacePrefs":{"w1":{"id":"w1",)"
    R"("badgeOnly":false,"playSound":true,"noteHistory":false,"mobileMode":false,"shortcutCombo":[],)"
    R"("privateMode":false,"autoRefresh":false,"userAgent":"Safari"}}})";

// Also the expected bytes of IndexPagePrefsGoldenBytes, so its one favourite has to match the one
// built there.
const char* kIndex =
    R"({"searchEngine":"","suggestionOn":true,"favRecipes":[{"domainID":"d","title":"T","icon":"","url":"u"}]})";

// Selects the fixture in base() and the decoder in readable(); a new document needs a branch in
// both.
enum class Doc { Pads, Global, Workspaces, Index };

struct DocCase {
    const char* name;
    Doc doc;
    // Edits the parsed fixture in place and may replace it altogether, as the rows that assign an
    // empty array or object do.
    std::function<void(json&)> change;
    bool readable;
};

// Parses afresh on each call, so a change made by one case cannot leak into the next. Pads are
// stored as a flat array that alternates key and record, hence the "p1" in front of the record.
json base(Doc doc) {
    switch (doc) {
    case Doc::Pads:
        return json::array({"p1", json::parse(kPad)});
    case Doc::Global:
        return json::parse(kGlobal);
    case Doc::Workspaces:
        return json::parse(kWorkspaces);
    case Doc::Index:
        return json::parse(kIndex);
    }
    // Reached only by a value that is none of the enumerators. There is no default label, so a
    // compiler can warn when a new enumerator is not handled.
    return {};
}

// Reduces the decoder's result to success or failure. What was decoded, and the error text, are
// checked by the separate tests below.
bool readable(Doc doc, const std::string& bytes) {
    switch (doc) {
    case Doc::Pads:
        return bool(decodePadInfos(bytes));
    case Doc::Global:
        return bool(decodeGlobalPrefs(bytes));
    case Doc::Workspaces:
        return bool(decodeWorkspaceInfos(bytes));
    case Doc::Index:
        return bool(decodeIndexPagePrefs(bytes));
    }
    return false;
}

// Element 0 is the key and element 1 its record. A reference is returned so that an edit lands in
// the document itself.
json& pad(json& d) { return d[1]; }
json& group0(json& d) { return d["workspaceGroups"][0]; }

class DocumentReading : public testing::TestWithParam<DocCase> {};

// Changes the document as JSON and hands it over as text, so the decoder is tested on bytes as it
// would be with a stored document. The changed text is printed when a case fails.
TEST_P(DocumentReading, WholeDocumentIsReadableOrNot) {
    json doc = base(GetParam().doc);
    GetParam().change(doc);
    EXPECT_EQ(readable(GetParam().doc, doc.dump()), GetParam().readable) << doc.dump();
}

// Rows start from a fixture that is readable as it stands, which the AsWritten rows confirm, so a
// refusal comes from the change. One bad value makes the whole document unreadable. An optional
// key may be absent or null but not of the wrong kind: "offloaded" passes as null and fails as 0.
// Whole numbers may be spelled as reals, 1.0 or 1e2, while 1.5 is refused.
const DocCase kCases[] = {
    {"PadsAsWritten", Doc::Pads, [](json&) {}, true},
    {"PadsEmptyArray", Doc::Pads, [](json& d) { d = json::array(); }, true},
    {"PadsNotAnArray", Doc::Pads, [](json& d) { d = json::object(); }, false},
    {"PadKeyNotText", Doc::Pads, [](json& d) { d[0] = 1; }, false},
    {"PadMissingRequiredKey", Doc::Pads, [](json& d) { pad(d).erase("padTitle"); }, false},
    {"PadRequiredNull", Doc::Pads, [](json& d) { pad(d)["padURL"] = nullptr; }, false},
    {"PadOptionalNull", Doc::Pads, [](json& d) { pad(d)["offloaded"] = nullptr; }, true},
    {"PadOptionalsAbsent", Doc::Pads,
     [](json& d) {
         // Both keys are optional, unlike "padTitle", whose absence is refused in
         // PadMissingRequiredKey.
         pad(d).erase("offloaded");
         pad(d).erase("padOrigURL");
     },
     true},
    {"PadOptionalWrongKind", Doc::Pads, [](json& d) { pad(d)["offloaded"] = 0; }, false},
    {"PadBoolAsNumber", Doc::Pads, [](json& d) { pad(d)["isMainPad"] = 1; }, false},
    {"PadTextAsNumber", Doc::Pads, [](json& d) { pad(d)["padID"] = 5; }, false},
    {"PadStateTwo", Doc::Pads, [](json& d) { pad(d)["padState"] = 2; }, false},
    {"PadStateWholeFloat", Doc::Pads, [](json& d) { pad(d)["padState"] = 1.0; }, true},
    {"PadPositionFraction", Doc::Pads, [](json& d) { pad(d)["padPosition"] = 1.5; }, false},
    {"PadPositionAnyInteger", Doc::Pads, [](json& d) { pad(d)["padPosition"] = -77; }, true},
    {"PadPositionAboveInt64", Doc::Pads, [](json& d) { pad(d)["padPosition"] = 18446744073709551615ull; }, false},
    {"PadFrameFlat", Doc::Pads,
     [](json& d) {
         // Four numbers in a row are no frame. The stored form is two pairs, [[10,20],[300,400]];
         // elements beyond those needed are ignored, as the next row shows.
         pad(d)["padFrame"] = {10, 20, 300, 400};
     },
     false},
    {"PadFrameExtraElements", Doc::Pads, [](json& d) { pad(d)["padFrame"] = json::parse("[[1,2,9],[3,4,9],[5]]"); },
     true},
    {"PadFrameShortPair", Doc::Pads, [](json& d) { pad(d)["padFrame"] = json::parse("[[1],[3,4]]"); }, false},
    {"PadFrameTextInside", Doc::Pads, [](json& d) { pad(d)["padFrame"] = json::parse(R"([["1",2],[3,4]])"); }, false},
    {"PadAlphaInteger", Doc::Pads, [](json& d) { pad(d)["alpha"] = 1; }, true},
    {"PadUnknownKey", Doc::Pads, [](json& d) { pad(d)["future"] = json::object(); }, true},
    {"PadRecordNotObject", Doc::Pads, [](json& d) { d[1] = "p2"; }, false},
    {"GlobalAsWritten", Doc::Global, [](json&) {}, true},
    {"GlobalWithoutOptionals", Doc::Global,
     [](json& d) {
         // These keys may be missing. AbsentOptionalsAreNone checks what the same absence decodes
         // to.
         for (auto k : {"showIconAtDock", "disableMouseSlide", "disableBothEdgeSlide", "fasterSlide",
                        "currScreenNumber", "multiScreenBehavior", "padTriggerPlace"})
             d.erase(k);
     },
     true},
    {"GlobalMainStateTwo", Doc::Global, [](json& d) { d["mainState"] = 2; }, false},
    {"GlobalTriggerPlaceThree", Doc::Global, [](json& d) { d["padTriggerPlace"] = 3; }, false},
    {"GlobalScreenBehaviorTwo", Doc::Global, [](json& d) { d["multiScreenBehavior"] = 2; }, false},
    {"GlobalShortcutOneInteger", Doc::Global, [](json& d) { d["shortcutCombo"] = {49}; }, true},
    {"GlobalShortcutWithText", Doc::Global,
     [](json& d) {
         // One text element spoils the list, although 49 alone is accepted in the row above.
         d["shortcutCombo"] = {49, "x"};
     },
     false},
    {"GlobalScreenNumberExponent", Doc::Global, [](json& d) { d["currScreenNumber"] = 1e2; }, true},
    {"GlobalIsArray", Doc::Global, [](json& d) { d = json::array(); }, false},
    {"WorkspacesAsWritten", Doc::Workspaces, [](json&) {}, true},
    {"GroupWithoutWorkspaces", Doc::Workspaces,
     [](json& d) {
         // The first group stays intact. A second one without the "workspaces" key is enough to
         // make the document unreadable.
         d["workspaceGroups"].push_back({{"workspaceID", "w2"}});
     },
     false},
    {"GroupOlderForm", Doc::Workspaces,
     [](json& d) {
         // This form has "domainID" and "workspaces" but no "workspaceID", so a missing workspace
         // ID must not be an error. One of the wrong kind is, as GroupIdNotText shows.
         group0(d) = {{"domainID", "s"}, {"workspaces", {"w1", "w2"}}};
     },
     true},
    {"GroupIdNotText", Doc::Workspaces, [](json& d) { group0(d)["workspaceID"] = 3; }, false},
    {"PrefsEntryMissingPlaySound", Doc::Workspaces, [](json& d) { d["workspacePrefs"]["w1"].erase("playSound"); },
     false},
    {"PrefsNotAnObject", Doc::Workspaces, [](json& d) { d["workspacePrefs"] = json::array(); }, false},
    {"IndexAsWritten", Doc::Index, [](json&) {}, true},
    {"IndexFavouriteWithoutIcon", Doc::Index, [](json& d) { d["favRecipes"][0].erase("icon"); }, false},
    {"IndexMissingSuggestion", Doc::Index, [](json& d) { d.erase("suggestionOn"); }, false},
};

// The generator turns the case names into test names, so they have to be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentReading, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DocCase>& info) { return std::string(info.param.name); });

// A cut-off object, an empty text and bytes that are not UTF-8 have to come back as a failed
// result; an exception escaping from the decoder would fail the test. The table's cases run as
// Cases/DocumentReading, so this plain test does not clash with their fixture.
TEST(DocumentReading, NotJsonIsUnreadable) {
    EXPECT_FALSE(decodeGlobalPrefs("{"));
    EXPECT_FALSE(decodePadInfos(""));
    EXPECT_FALSE(decodeIndexPagePrefs("\xff\xfe"));
}

// An odd number of elements leaves the last key without a record. The message is compared word for
// word, so its text cannot be changed freely.
TEST(PadInfosDocument, LoneKeyReportsTheUnkeyedError) {
    auto result = decodePadInfos(R"(["a"])");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error, "Unkeyed container reached end before value in key-value pair.");
}

// The pairs are a:P1, b:P2, a:P3. The third replaces the record of "a" without adding an entry,
// which leaves two: "a" with P3, then "b" after it.
TEST(PadInfosDocument, RepeatedKeyKeepsFirstPlaceAndLastRecord) {
    json p1 = json::parse(kPad), p2 = p1, p3 = p1;
    p1["padTitle"] = "P1";
    p2["padTitle"] = "P2";
    p3["padTitle"] = "P3";
    auto result = decodePadInfos(json::array({"a", p1, "b", p2, "a", p3}).dump());
    ASSERT_TRUE(result);
    ASSERT_EQ(result.value->size(), 2u);
    EXPECT_EQ(result.value->begin()->first, "a");
    EXPECT_EQ(result.value->begin()->second.padTitle, "P3");
    EXPECT_EQ(std::next(result.value->begin())->first, "b");
}

// The key and the record's own padID may disagree. Both are kept as they were stored, and neither
// is corrected from the other.
TEST(PadInfosDocument, MapKeyComesFromTheArrayNotTheRecord) {
    auto result = decodePadInfos(json::array({"other", json::parse(kPad)}).dump());
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value->begin()->first, "other");
    EXPECT_EQ(result.value->begin()->second.padID, "p1");
}

// The pairs are read as position and then size, giving Rect{10, 20, 300, 400}. The position is a
// set of flags in one integer: 13 is 8 + 4 + 1, read as left, top and bottom without right.
TEST(RecordReading, FrameAndPositionValues) {
    json d = json::parse(kGlobal);
    d["mainFrame"] = json::parse("[[10,20],[300,400]]");
    d["mainPosition"] = 13;
    auto g = decodeGlobalPrefs(d.dump());
    ASSERT_TRUE(g);
    EXPECT_EQ(g.value->mainFrame, (Rect{10, 20, 300, 400}));
    EXPECT_TRUE(g.value->mainPosition.contains(PadPosition::left));
    EXPECT_TRUE(g.value->mainPosition.contains(PadPosition::top));
    EXPECT_TRUE(g.value->mainPosition.contains(PadPosition::bottom));
    EXPECT_FALSE(g.value->mainPosition.contains(PadPosition::right));
}

// A default GlobalPrefs writes "disableBothEdgeSlide" as true, so the false expected here shows
// that an absent key is not filled in with the default.
TEST(RecordReading, AbsentOptionalsAreNone) {
    json d = json::parse(kGlobal);
    for (auto k : {"showIconAtDock", "disableMouseSlide", "disableBothEdgeSlide", "fasterSlide", "currScreenNumber",
                   "multiScreenBehavior", "padTriggerPlace"})
        d.erase(k);
    auto g = decodeGlobalPrefs(d.dump());
    ASSERT_TRUE(g);
    EXPECT_FALSE(g.value->showIconAtDock);
    EXPECT_FALSE(g.value->disableMouseSlide);
    EXPECT_FALSE(g.value->disableBothEdgeSlide);
    EXPECT_FALSE(g.value->fasterSlide);
    EXPECT_FALSE(g.value->currScreenNumber);
    EXPECT_FALSE(g.value->multiScreenBehavior);
    EXPECT_FALSE(g.value->padTriggerPlace);
}

// Apart from the ID the pad is left as constructed, so the expected text also pins the defaults,
// among them position 6 and zoom 0.9. Reals keep their fraction, 1.0 and not 1.
TEST(RecordWriting, NewPadGoldenBytes) {
    PadInfo p;
    p.padID = "p1";
    EXPECT_EQ(encodePadInfos(PadInfoMap{{"p1", p}}),
              R"(["p1",{"padID":"p1","domainID":"","workspaceID":"","isMainPad":true,"padURL":"","padOrigURL":"",)"
              R"("padPrimaryIcon":"","padSecondaryIcon":"","padTitle":"","padState":0,"padPosition":6,)"
              R"("padFrame":[[0.0,0.0],[0.0,0.0]],"hideOnBlur":true,"followWorkspace":true,"alpha":1.0,"zoom":0.9,)"
              R"("hasNotification":false,"offloaded":false}])");
    // The empty map gives an empty array, which PadsEmptyArray accepts on reading.
    EXPECT_EQ(encodePadInfos({}), "[]");
}

// A new pad writes both keys, as the golden bytes above show, so they have to be reset first. A
// missing value drops the key; it is not written as null.
TEST(RecordWriting, NoneOptionalsAreLeftOut) {
    PadInfo p;
    p.padOrigURL.reset();
    p.offloaded.reset();
    const std::string bytes = encodePadInfos(PadInfoMap{{"p", p}});
    EXPECT_EQ(bytes.find("padOrigURL"), std::string::npos);
    EXPECT_EQ(bytes.find("offloaded"), std::string::npos);
    EXPECT_EQ(bytes.find("null"), std::string::npos);
}

TEST(RecordWriting, GlobalPrefsGoldenBytes) { EXPECT_EQ(encodeGlobalPrefs(GlobalPrefs{}), kGlobal); }

// The first group has no domainID and its key is left out. An optional set to false is written all
// the same: "mediaEnabled" appears, while "autoRefresh", not set here, does not.
TEST(RecordWriting, WorkspaceInfosGoldenBytes) {
    WorkspaceInfos w;
    w.workspaceGroups.push_back({.workspaceID = "w1"});
    w.workspaceGroups.push_back({.domainID = "s", .workspaceID = "w2", .workspaces = {"x"}});
    w.workspacePrefs["w1"] = WorkspacePrefs{
        .id = "w1", .shortcutCombo = {49, 256}, .privateMode = true, .mediaEnabled = false, .userAgent = "Chrome"};
    EXPECT_EQ(encodeWorkspaceInfos(w),
              R"({"workspaceGroups":[{"workspaceID":"w1","workspaces":[]},{"domainID":"s","workspaceID":"w2",)"
              R"("workspaces":["x"]}],"workspacePrefs":{"w1":{"id":"w1","badgeOnly":false,"playSound":true,)"
              R"("noteHistory":false,"mobileMode":false,"shortcutCombo":[49,256],"privateMode":true,)"
              R"("mediaEnabled":false,"userAgent":"Chrome"}}})");
}

TEST(RecordWriting, IndexPagePrefsGoldenBytes) {
    IndexPagePrefs p;
    // The fields are given by position: domainID, title, icon, url. Reordering them in the struct
    // would change the written record.
    p.favRecipes.push_back({"d", "T", "", "u"});
    EXPECT_EQ(encodeIndexPagePrefs(p), kIndex);
}

// An unknown key does not stop the reading, but it is not remembered either, so the next write
// drops it from the document.
TEST(RecordWriting, UnknownKeysAreNotWrittenBack) {
    json d = json::parse(kGlobal);
    d["somethingNew"] = 1;
    auto g = decodeGlobalPrefs(d.dump());
    ASSERT_TRUE(g);
    EXPECT_EQ(encodeGlobalPrefs(*g.value), kGlobal);
}

// nlohmann::json throws by default when it writes text that is not valid UTF-8, so one bad title
// could otherwise prevent the saving of every pad. Here each of the two bad bytes becomes U+FFFD,
// three bytes long in UTF-8, and the text around them survives.
TEST(RecordWriting, InvalidUtf8IsReplacedNotThrown) {
    PadInfo p;
    p.padTitle = "bad \xff\xfe title";
    std::string bytes;
    EXPECT_NO_THROW(bytes = encodePadInfos(PadInfoMap{{"p", p}}));
    auto back = decodePadInfos(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value->at("p").padTitle, "bad \xEF\xBF\xBD\xEF\xBF\xBD title");
}

// The values differ from those of a new pad, so a field lost on the way would come back as its
// default and break the comparison of the maps.
TEST(RecordWriting, RoundTripKeepsEveryField) {
    PadInfo p;
    p.padID = "x";
    p.domainID = "d";
    p.workspaceID = "w";
    p.isMainPad = false;
    p.padState = PadState::Minimized;
    p.padPosition = PadPosition(9);
    p.padFrame = {1.5, -2, 300, 400.25};
    p.alpha = 0.5;
    p.zoom = 1;
    p.offloaded = true;
    PadInfoMap pads{{"x", p}};
    auto back = decodePadInfos(encodePadInfos(pads));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back.value, pads);
}

// JSON has no form for NaN, so the encoder must end the process with a message containing "not
// finite" before any bytes exist. The threadsafe style starts the test program anew for the dying
// child, and has to be set before EXPECT_DEATH runs.
TEST(RecordWritingDeathTest, NonFiniteRealNeverReachesTheBytes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PadInfo p;
    p.padFrame.x = std::nan("");
    EXPECT_DEATH(encodePadInfos(PadInfoMap{{"p", p}}), "not finite");
}

} // namespace
