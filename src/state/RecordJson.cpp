#include "state/RecordJson.hpp"

#include "platform/BoundedJson.hpp"
#include "platform/Log.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace tav::record_json {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(std::string_view key, std::string_view what) {
    throw ReadError(std::string(what) + " for key \"" + std::string(key) + "\"");
}

// A real with no JSON form is a programming error: the setters never let one in.
double checkedReal(double value) {
    if (!std::isfinite(value)) {
        log::critical("fatal: a stored real is not finite");
        std::abort();
    }
    return value;
}

ordered_json frameJson(const Rect& r) {
    return ordered_json::array({ordered_json::array({checkedReal(r.x), checkedReal(r.y)}),
                                ordered_json::array({checkedReal(r.width), checkedReal(r.height)})});
}

ordered_json comboJson(const std::vector<std::int64_t>& combo) {
    ordered_json out = ordered_json::array();
    for (std::int64_t v : combo)
        out.push_back(v);
    return out;
}

// ---- reading

const json* lookup(const json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    return &*it;
}

const json& required(const json& object, std::string_view key) {
    const json* value = lookup(object, key);
    if (!value || value->is_null()) fail(key, "missing value");
    return *value;
}

const json* optionalValue(const json& object, std::string_view key) {
    const json* value = lookup(object, key);
    if (!value || value->is_null()) return nullptr;
    return value;
}

std::string asText(const json& v, std::string_view key) {
    if (!v.is_string()) fail(key, "expected a string");
    return v.get<std::string>();
}

bool asBool(const json& v, std::string_view key) {
    if (!v.is_boolean()) fail(key, "expected a Bool");
    return v.get<bool>();
}

std::int64_t asInteger(const json& v, std::string_view key) {
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) fail(key, "integer out of range");
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^63 itself is not representable, hence the strict upper bound.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
        fail(key, "expected an integer");
    }
    fail(key, "expected an integer");
}

double asReal(const json& v, std::string_view key) {
    if (!v.is_number()) fail(key, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(key, "expected a finite number");
    return d;
}

Rect asFrame(const json& v, std::string_view key) {
    if (!v.is_array() || v.size() < 2 || !v[0].is_array() || !v[1].is_array() || v[0].size() < 2 || v[1].size() < 2)
        fail(key, "expected a frame");
    return Rect{asReal(v[0][0], key), asReal(v[0][1], key), asReal(v[1][0], key), asReal(v[1][1], key)};
}

std::vector<std::int64_t> asIntegerList(const json& v, std::string_view key) {
    if (!v.is_array()) fail(key, "expected a list");
    std::vector<std::int64_t> out;
    for (const json& e : v)
        out.push_back(asInteger(e, key));
    return out;
}

std::vector<std::string> asTextList(const json& v, std::string_view key) {
    if (!v.is_array()) fail(key, "expected a list");
    std::vector<std::string> out;
    for (const json& e : v)
        out.push_back(asText(e, key));
    return out;
}

void expectObject(const json& v, std::string_view what) {
    if (!v.is_object()) fail(what, "expected an object");
}

template <class E> E asEnum(const json& v, std::string_view key, std::optional<E> (*fromRaw)(std::int64_t)) {
    auto e = fromRaw(asInteger(v, key));
    if (!e) fail(key, "no case for the number");
    return *e;
}

std::string reqText(const json& o, std::string_view k) { return asText(required(o, k), k); }
bool reqBool(const json& o, std::string_view k) { return asBool(required(o, k), k); }

std::optional<std::string> optText(const json& o, std::string_view k) {
    const json* v = optionalValue(o, k);
    return v ? std::optional<std::string>(asText(*v, k)) : std::nullopt;
}
std::optional<bool> optBool(const json& o, std::string_view k) {
    const json* v = optionalValue(o, k);
    return v ? std::optional<bool>(asBool(*v, k)) : std::nullopt;
}

// An object of origins to answers; absent or null is none.
std::map<std::string, bool> optAnswers(const json& o, std::string_view k) {
    std::map<std::string, bool> out;
    const json* v = optionalValue(o, k);
    if (!v) return out;
    if (!v->is_object()) fail(k, "expected an object");
    for (const auto& [origin, answer] : v->items())
        out[origin] = asBool(answer, k);
    return out;
}

PadInfo padInfoFrom(const json& o) {
    expectObject(o, "PadInfo");
    PadInfo p;
    p.padID = reqText(o, "padID");
    p.domainID = reqText(o, "domainID");
    p.workspaceID = reqText(o, "workspaceID");
    p.isMainPad = reqBool(o, "isMainPad");
    p.padURL = reqText(o, "padURL");
    p.padOrigURL = optText(o, "padOrigURL");
    p.padPrimaryIcon = reqText(o, "padPrimaryIcon");
    p.padSecondaryIcon = reqText(o, "padSecondaryIcon");
    p.padTitle = reqText(o, "padTitle");
    p.padState = asEnum<PadState>(required(o, "padState"), "padState", padStateFromRaw);
    p.padPosition = PadPosition(asInteger(required(o, "padPosition"), "padPosition"));
    p.padFrame = asFrame(required(o, "padFrame"), "padFrame");
    p.hideOnBlur = reqBool(o, "hideOnBlur");
    p.followWorkspace = reqBool(o, "followWorkspace");
    p.alpha = asReal(required(o, "alpha"), "alpha");
    p.zoom = asReal(required(o, "zoom"), "zoom");
    p.hasNotification = reqBool(o, "hasNotification");
    p.offloaded = optBool(o, "offloaded");
    return p;
}

GlobalPrefs globalPrefsFrom(const json& o) {
    expectObject(o, "GlobalPrefs");
    GlobalPrefs g;
    g.hideAllIcons = reqBool(o, "hideAllIcons");
    g.followWorkspace = reqBool(o, "followWorkspace");
    g.autoHideOtherWorkspacePads = reqBool(o, "autoHideOtherWorkspacePads");
    g.blackWhiteStatusIcon = reqBool(o, "blackWhiteStatusIcon");
    g.mainFrame = asFrame(required(o, "mainFrame"), "mainFrame");
    g.mainState = asEnum<PadState>(required(o, "mainState"), "mainState", padStateFromRaw);
    g.mainPosition = PadPosition(asInteger(required(o, "mainPosition"), "mainPosition"));
    g.currFocusedWorkspace = reqText(o, "currFocusedWorkspace");
    g.autoSlideOut = reqBool(o, "autoSlideOut");
    g.autoMute = reqBool(o, "autoMute");
    g.enableFullScreen = reqBool(o, "enableFullScreen");
    g.hideStatusIcon = reqBool(o, "hideStatusIcon");
    g.launchAtLogin = reqBool(o, "launchAtLogin");
    g.showIconAtDock = optBool(o, "showIconAtDock");
    g.shortcutCombo = asIntegerList(required(o, "shortcutCombo"), "shortcutCombo");
    g.disableMouseSlide = optBool(o, "disableMouseSlide");
    g.disableBothEdgeSlide = optBool(o, "disableBothEdgeSlide");
    g.fasterSlide = optBool(o, "fasterSlide");
    g.currScreenNumber.reset();
    if (const json* v = optionalValue(o, "currScreenNumber")) g.currScreenNumber = asInteger(*v, "currScreenNumber");
    g.multiScreenBehavior.reset();
    if (const json* v = optionalValue(o, "multiScreenBehavior"))
        g.multiScreenBehavior = asEnum<MultiScreenBehavior>(*v, "multiScreenBehavior", multiScreenBehaviorFromRaw);
    g.padTriggerPlace.reset();
    if (const json* v = optionalValue(o, "padTriggerPlace"))
        g.padTriggerPlace = asEnum<PadTriggerPlace>(*v, "padTriggerPlace", padTriggerPlaceFromRaw);
    return g;
}

WorkspaceGroup groupFrom(const json& o) {
    expectObject(o, "WorkspaceGroup");
    WorkspaceGroup g;
    g.domainID = optText(o, "domainID");
    g.workspaceID = optText(o, "workspaceID");
    g.workspaces = asTextList(required(o, "workspaces"), "workspaces");
    return g;
}

WorkspacePrefs workspacePrefsFrom(const json& o) {
    expectObject(o, "WorkspacePrefs");
    WorkspacePrefs p;
    p.id = reqText(o, "id");
    p.badgeOnly = reqBool(o, "badgeOnly");
    p.playSound = reqBool(o, "playSound");
    p.noteHistory = reqBool(o, "noteHistory");
    p.mobileMode = reqBool(o, "mobileMode");
    p.shortcutCombo = asIntegerList(required(o, "shortcutCombo"), "shortcutCombo");
    p.privateMode = optBool(o, "privateMode");
    p.autoRefresh = optBool(o, "autoRefresh");
    p.locationEnabled = optBool(o, "locationEnabled");
    p.mediaEnabled = optBool(o, "mediaEnabled");
    p.alwaysOpenExternal = optBool(o, "alwaysOpenExternal");
    p.userAgent = optText(o, "userAgent");
    p.locationOrigins = optAnswers(o, "locationOrigins");
    p.mediaOrigins = optAnswers(o, "mediaOrigins");
    return p;
}

WorkspaceInfos workspaceInfosFrom(const json& o) {
    expectObject(o, "WorkspaceInfos");
    WorkspaceInfos w;
    const json& groups = required(o, "workspaceGroups");
    if (!groups.is_array()) fail("workspaceGroups", "expected a list");
    for (const json& g : groups)
        w.workspaceGroups.push_back(groupFrom(g));
    const json& prefs = required(o, "workspacePrefs");
    if (!prefs.is_object()) fail("workspacePrefs", "expected an object");
    for (const auto& [key, value] : prefs.items())
        w.workspacePrefs.insert_or_assign(key, workspacePrefsFrom(value));
    return w;
}

UserRecipeInfo recipeInfoFrom(const json& o) {
    expectObject(o, "UserRecipeInfo");
    return UserRecipeInfo{reqText(o, "domainID"), reqText(o, "title"), reqText(o, "icon"), reqText(o, "url")};
}

IndexPagePrefs indexPagePrefsFrom(const json& o) {
    expectObject(o, "IndexPagePrefs");
    IndexPagePrefs p;
    p.searchEngine = reqText(o, "searchEngine");
    p.suggestionOn = reqBool(o, "suggestionOn");
    const json& favs = required(o, "favRecipes");
    if (!favs.is_array()) fail("favRecipes", "expected a list");
    for (const json& f : favs)
        p.favRecipes.push_back(recipeInfoFrom(f));
    return p;
}

PadInfoMap padInfosFrom(const json& doc) {
    if (!doc.is_array()) throw ReadError("expected an array");
    PadInfoMap pads;
    for (std::size_t i = 0; i < doc.size(); i += 2) {
        const std::string key = asText(doc[i], "padInfos");
        if (i + 1 >= doc.size()) throw ReadError(kUnkeyedEndError);
        pads.insert_or_assign(key, padInfoFrom(doc[i + 1]));
    }
    return pads;
}

template <class T, class F> ReadResult<T> guarded(F&& read) noexcept {
    try {
        return ReadResult<T>{read(), {}};
    } catch (const std::exception& e) {
        return ReadResult<T>{std::nullopt, e.what()};
    } catch (...) {
        return ReadResult<T>{std::nullopt, "unreadable"};
    }
}

template <class T, class F> ReadResult<T> decode(std::string_view bytes, F&& read) noexcept {
    return guarded<T>([&] {
        json doc = bounded_json::parse(bytes);
        if (doc.is_discarded()) throw ReadError("not JSON");
        return read(doc);
    });
}

} // namespace

// ---- writing

ordered_json toJson(const PadInfo& p) {
    ordered_json o;
    o["padID"] = p.padID;
    o["domainID"] = p.domainID;
    o["workspaceID"] = p.workspaceID;
    o["isMainPad"] = p.isMainPad;
    o["padURL"] = p.padURL;
    if (p.padOrigURL) o["padOrigURL"] = *p.padOrigURL;
    o["padPrimaryIcon"] = p.padPrimaryIcon;
    o["padSecondaryIcon"] = p.padSecondaryIcon;
    o["padTitle"] = p.padTitle;
    o["padState"] = static_cast<std::int64_t>(p.padState);
    o["padPosition"] = p.padPosition.rawValue;
    o["padFrame"] = frameJson(p.padFrame);
    o["hideOnBlur"] = p.hideOnBlur;
    o["followWorkspace"] = p.followWorkspace;
    o["alpha"] = checkedReal(p.alpha);
    o["zoom"] = checkedReal(p.zoom);
    o["hasNotification"] = p.hasNotification;
    if (p.offloaded) o["offloaded"] = *p.offloaded;
    return o;
}

ordered_json toJson(const GlobalPrefs& g) {
    ordered_json o;
    o["hideAllIcons"] = g.hideAllIcons;
    o["followWorkspace"] = g.followWorkspace;
    o["autoHideOtherWorkspacePads"] = g.autoHideOtherWorkspacePads;
    o["blackWhiteStatusIcon"] = g.blackWhiteStatusIcon;
    o["mainFrame"] = frameJson(g.mainFrame);
    o["mainState"] = static_cast<std::int64_t>(g.mainState);
    o["mainPosition"] = g.mainPosition.rawValue;
    o["currFocusedWorkspace"] = g.currFocusedWorkspace;
    o["autoSlideOut"] = g.autoSlideOut;
    o["autoMute"] = g.autoMute;
    o["enableFullScreen"] = g.enableFullScreen;
    o["hideStatusIcon"] = g.hideStatusIcon;
    o["launchAtLogin"] = g.launchAtLogin;
    if (g.showIconAtDock) o["showIconAtDock"] = *g.showIconAtDock;
    o["shortcutCombo"] = comboJson(g.shortcutCombo);
    if (g.disableMouseSlide) o["disableMouseSlide"] = *g.disableMouseSlide;
    if (g.disableBothEdgeSlide) o["disableBothEdgeSlide"] = *g.disableBothEdgeSlide;
    if (g.fasterSlide) o["fasterSlide"] = *g.fasterSlide;
    if (g.currScreenNumber) o["currScreenNumber"] = *g.currScreenNumber;
    if (g.multiScreenBehavior) o["multiScreenBehavior"] = static_cast<std::int64_t>(*g.multiScreenBehavior);
    if (g.padTriggerPlace) o["padTriggerPlace"] = static_cast<std::int64_t>(*g.padTriggerPlace);
    return o;
}

ordered_json toJson(const WorkspaceGroup& g) {
    ordered_json o;
    if (g.domainID) o["domainID"] = *g.domainID;
    if (g.workspaceID) o["workspaceID"] = *g.workspaceID;
    o["workspaces"] = ordered_json::array();
    for (const auto& w : g.workspaces)
        o["workspaces"].push_back(w);
    return o;
}

ordered_json toJson(const WorkspacePrefs& p) {
    ordered_json o;
    o["id"] = p.id;
    o["badgeOnly"] = p.badgeOnly;
    o["playSound"] = p.playSound;
    o["noteHistory"] = p.noteHistory;
    o["mobileMode"] = p.mobileMode;
    o["shortcutCombo"] = comboJson(p.shortcutCombo);
    if (p.privateMode) o["privateMode"] = *p.privateMode;
    if (p.autoRefresh) o["autoRefresh"] = *p.autoRefresh;
    if (p.locationEnabled) o["locationEnabled"] = *p.locationEnabled;
    if (p.mediaEnabled) o["mediaEnabled"] = *p.mediaEnabled;
    if (p.alwaysOpenExternal) o["alwaysOpenExternal"] = *p.alwaysOpenExternal;
    if (p.userAgent) o["userAgent"] = *p.userAgent;
    for (const auto& [key, answers] :
         {std::pair{"locationOrigins", &p.locationOrigins}, {"mediaOrigins", &p.mediaOrigins}}) {
        if (answers->empty()) continue;
        ordered_json byOrigin = ordered_json::object();
        for (const auto& [origin, allowed] : *answers)
            byOrigin[origin] = allowed;
        o[key] = byOrigin;
    }
    return o;
}

ordered_json toJson(const WorkspaceInfos& w) {
    ordered_json o;
    o["workspaceGroups"] = ordered_json::array();
    for (const auto& g : w.workspaceGroups)
        o["workspaceGroups"].push_back(toJson(g));
    o["workspacePrefs"] = ordered_json::object();
    for (const auto& [id, prefs] : w.workspacePrefs)
        o["workspacePrefs"][id] = toJson(prefs);
    return o;
}

ordered_json toJson(const UserRecipeInfo& r) {
    ordered_json o;
    o["domainID"] = r.domainID;
    o["title"] = r.title;
    o["icon"] = r.icon;
    o["url"] = r.url;
    return o;
}

ordered_json toJson(const IndexPagePrefs& p) {
    ordered_json o;
    o["searchEngine"] = p.searchEngine;
    o["suggestionOn"] = p.suggestionOn;
    o["favRecipes"] = ordered_json::array();
    for (const auto& f : p.favRecipes)
        o["favRecipes"].push_back(toJson(f));
    return o;
}

ordered_json padInfosToJson(const PadInfoMap& pads) {
    ordered_json a = ordered_json::array();
    for (const auto& [id, pad] : pads) {
        a.push_back(id);
        a.push_back(toJson(pad));
    }
    return a;
}

std::string dump(const ordered_json& json) { return json.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

std::string encodePadInfos(const PadInfoMap& pads) { return dump(padInfosToJson(pads)); }
std::string encodeWorkspaceInfos(const WorkspaceInfos& infos) { return dump(toJson(infos)); }
std::string encodeGlobalPrefs(const GlobalPrefs& prefs) { return dump(toJson(prefs)); }
std::string encodeIndexPagePrefs(const IndexPagePrefs& prefs) { return dump(toJson(prefs)); }

ReadResult<PadInfoMap> decodePadInfos(std::string_view bytes) noexcept {
    return decode<PadInfoMap>(bytes, padInfosFrom);
}
ReadResult<WorkspaceInfos> decodeWorkspaceInfos(std::string_view bytes) noexcept {
    return decode<WorkspaceInfos>(bytes, workspaceInfosFrom);
}
ReadResult<GlobalPrefs> decodeGlobalPrefs(std::string_view bytes) noexcept {
    return decode<GlobalPrefs>(bytes, globalPrefsFrom);
}
ReadResult<IndexPagePrefs> decodeIndexPagePrefs(std::string_view bytes) noexcept {
    return decode<IndexPagePrefs>(bytes, indexPagePrefsFrom);
}

ReadResult<PadInfo> readPadInfo(const json& j) noexcept {
    return guarded<PadInfo>([&] { return padInfoFrom(j); });
}
namespace {

// Swallows the fault of one field, which keeps its default.
template <class Read> void readField(Read&& read) {
    try {
        read();
    } catch (const ReadError&) {
    }
}

// A group keeps its place when its workspace id reads (its service's id, for an older per-service group).
std::optional<WorkspaceGroup> salvageGroup(const json& o) {
    if (!o.is_object()) return std::nullopt;
    WorkspaceGroup g;
    readField([&] { g.workspaceID = optText(o, "workspaceID"); });
    readField([&] { g.domainID = optText(o, "domainID"); });
    readField([&] { g.workspaces = asTextList(required(o, "workspaces"), "workspaces"); });
    if (!g.workspaceID && !g.domainID) return std::nullopt;
    return g;
}

WorkspacePrefs salvagePrefs(const std::string& id, const json& o) {
    WorkspacePrefs p;
    p.id = id;
    readField([&] { p.badgeOnly = reqBool(o, "badgeOnly"); });
    readField([&] { p.playSound = reqBool(o, "playSound"); });
    readField([&] { p.noteHistory = reqBool(o, "noteHistory"); });
    readField([&] { p.mobileMode = reqBool(o, "mobileMode"); });
    readField([&] { p.shortcutCombo = asIntegerList(required(o, "shortcutCombo"), "shortcutCombo"); });
    readField([&] { p.privateMode = optBool(o, "privateMode"); });
    readField([&] { p.autoRefresh = optBool(o, "autoRefresh"); });
    readField([&] { p.locationEnabled = optBool(o, "locationEnabled"); });
    readField([&] { p.mediaEnabled = optBool(o, "mediaEnabled"); });
    readField([&] { p.alwaysOpenExternal = optBool(o, "alwaysOpenExternal"); });
    readField([&] { p.userAgent = optText(o, "userAgent"); });
    readField([&] { p.locationOrigins = optAnswers(o, "locationOrigins"); });
    readField([&] { p.mediaOrigins = optAnswers(o, "mediaOrigins"); });
    return p;
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// Where `head`, then a colon, then `tail` stand in the text (space allowed around the colon): the offset of
// `head` and the offset just past the colon's spaces, for each place in turn.
template <class Found>
void eachPair(std::string_view text, std::string_view head, std::string_view tail, Found&& found) {
    for (std::size_t at = text.find(head); at != std::string_view::npos; at = text.find(head, at + 1)) {
        std::size_t next = skipSpace(text, at + head.size());
        if (next >= text.size() || text[next] != ':') continue;
        next = skipSpace(text, next + 1);
        if (text.substr(next, tail.size()) == tail && found(at, next)) return;
    }
}

} // namespace

WorkspaceInfos salvageWorkspaceInfos(std::string_view bytes, const std::vector<std::string>& workspaceIDs) noexcept {
    WorkspaceInfos infos;
    try {
        const json doc = bounded_json::readablePart(bytes);
        if (doc.is_object()) {
            if (const json* groups = lookup(doc, "workspaceGroups"); groups && groups->is_array())
                for (const json& g : *groups)
                    if (auto group = salvageGroup(g)) infos.workspaceGroups.push_back(std::move(*group));
            if (const json* entries = lookup(doc, "workspacePrefs"); entries && entries->is_object())
                for (const auto& entry : entries->items())
                    if (entry.value().is_object())
                        infos.workspacePrefs.insert_or_assign(entry.key(), salvagePrefs(entry.key(), entry.value()));
        }
        // Past a fault nothing more reads in order: a workspace not read yet is looked for by its id, its group
        // where its id stands as a workspace id, its settings where its id names an object.
        const auto listed = [&](const std::string& id) {
            return std::any_of(infos.workspaceGroups.begin(), infos.workspaceGroups.end(),
                               [&](const WorkspaceGroup& g) {
                                   return g.workspaceID == id ||
                                          std::find(g.workspaces.begin(), g.workspaces.end(), id) != g.workspaces.end();
                               });
        };
        std::vector<std::pair<std::size_t, std::string>> placed;
        for (const auto& id : workspaceIDs) {
            const std::string quoted = dump(ordered_json(id));
            if (!listed(id))
                eachPair(bytes, "\"workspaceID\"", quoted, [&](std::size_t at, std::size_t) {
                    placed.emplace_back(at, id);
                    return true;
                });
            if (infos.workspacePrefs.count(id) == 0)
                eachPair(bytes, quoted, "{", [&](std::size_t, std::size_t object) {
                    const json o = bounded_json::readablePart(bytes.substr(object));
                    if (!o.is_object()) return false;
                    infos.workspacePrefs.insert_or_assign(id, salvagePrefs(id, o));
                    return true;
                });
        }
        // In the order they stood.
        std::sort(placed.begin(), placed.end());
        for (const auto& [at, id] : placed)
            infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
    } catch (...) {
        // Only memory running out is left to throw: what was read so far stands.
    }
    return infos;
}

ReadResult<WorkspaceGroup> readWorkspaceGroup(const json& j) noexcept {
    return guarded<WorkspaceGroup>([&] { return groupFrom(j); });
}
ReadResult<WorkspacePrefs> readWorkspacePrefs(const json& j) noexcept {
    return guarded<WorkspacePrefs>([&] { return workspacePrefsFrom(j); });
}
ReadResult<UserRecipeInfo> readUserRecipeInfo(const json& j) noexcept {
    return guarded<UserRecipeInfo>([&] { return recipeInfoFrom(j); });
}

} // namespace tav::record_json
