/*
 * Turns the stored records into JSON text. The toJson overloads build ordered objects, the larger
 * records calling the overloads of those they contain, and the encode functions pass the result to
 * dump. Optional fields are written only when set, so an absent key stands for an unset value.
 * Lists are created as empty arrays first, so they are never written as null. Reals pass
 * checkedReal, which stops the program rather than store a number JSON cannot express.
 */
#include "state/RecordJson.hpp"

#include "platform/Log.hpp"

#include <cmath>
#include <cstdlib>

namespace tav::record_json {

using nlohmann::ordered_json;

namespace {

// A real with no JSON form is a programming error: the setters never let one in.
double checkedReal(double value) {
    // JSON has no NaN or infinity, and the library would write null in their place, silently
    // losing the value.
    if (!std::isfinite(value)) {
        log::critical("fatal: a stored real is not finite");
        std::abort();
    }
    return value;
}

// Nested pairs, origin first and then size: x 10, y 20, width 300, height 400 gives
// [[10.0,20.0],[300.0,400.0]].
ordered_json frameJson(const Rect& r) {
    return ordered_json::array({ordered_json::array({checkedReal(r.x), checkedReal(r.y)}),
                                ordered_json::array({checkedReal(r.width), checkedReal(r.height)})});
}

// Starts from an explicit array because a default-made value is null; an empty combo thus gives
// [].
ordered_json comboJson(const std::vector<std::int64_t>& combo) {
    ordered_json out = ordered_json::array();
    for (std::int64_t v : combo)
        out.push_back(v);
    return out;
}

} // namespace

// ---- writing

ordered_json toJson(const PadInfo& p) {
    // Keys keep the order in which they are set. padID has to come first: past damaged text, the
    // reader takes each "padID" key as the start of a record, and fields written before it would
    // go to the pad ahead.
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
    // Stored as the enum's integer, 0 or 1, which padStateFromRaw accepts on reading. Renumbering
    // the enum would change the meaning of documents already stored.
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
    // An unset option leaves its key out, so "never chosen" stays distinct from a stored false.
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
    // Set before the loop so that a group without workspaces still has the key, with [].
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
    // Both maps go through one body; pointers in the pairs avoid copying them. An empty map leaves
    // its key out altogether.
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
    // An object keyed by workspace id, {} when there are no settings. Each record also carries its
    // own "id", taken from the settings and not from this map key.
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
    // Has to be present even without favourites, since readIndexPagePrefs notes a missing list as
    // a fault.
    o["favRecipes"] = ordered_json::array();
    for (const auto& f : p.favRecipes)
        o["favRecipes"].push_back(toJson(f));
    return o;
}

// A flat list, not an object: pads a and b give ["a",{...},"b",{...}]. The reader steps through it
// two at a time, so an id and its record must be pushed together.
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

} // namespace tav::record_json
