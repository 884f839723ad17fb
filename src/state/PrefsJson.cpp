// Reading the global preferences and the index page's: field by field, each favourite on its own.
#include "state/DocumentText.hpp"
#include "state/FieldReader.hpp"
#include "state/RecordJson.hpp"

namespace tav::record_json {

using nlohmann::json;

namespace {

// The key names must match those that toJson writes for GlobalPrefs; one renamed on one side only
// is no longer found in documents already stored. The three enum fields take a FromRaw converter
// because an integer alone does not prove a valid case: padStateFromRaw answers nothing for 2.
void readGlobal(FieldReader& r, GlobalPrefs& g) {
    r.read("hideAllIcons", g.hideAllIcons);
    r.read("followWorkspace", g.followWorkspace);
    r.read("autoHideOtherWorkspacePads", g.autoHideOtherWorkspacePads);
    r.read("blackWhiteStatusIcon", g.blackWhiteStatusIcon);
    r.read("mainFrame", g.mainFrame);
    r.read("mainState", g.mainState, padStateFromRaw);
    r.read("mainPosition", g.mainPosition);
    r.read("currFocusedWorkspace", g.currFocusedWorkspace);
    r.read("autoSlideOut", g.autoSlideOut);
    r.read("autoMute", g.autoMute);
    r.read("enableFullScreen", g.enableFullScreen);
    r.read("hideStatusIcon", g.hideStatusIcon);
    r.read("launchAtLogin", g.launchAtLogin);
    r.read("showIconAtDock", g.showIconAtDock);
    r.read("shortcutCombo", g.shortcutCombo);
    r.read("disableMouseSlide", g.disableMouseSlide);
    r.read("disableBothEdgeSlide", g.disableBothEdgeSlide);
    r.read("fasterSlide", g.fasterSlide);
    r.read("currScreenNumber", g.currScreenNumber);
    r.read("multiScreenBehavior", g.multiScreenBehavior, multiScreenBehaviorFromRaw);
    r.read("padTriggerPlace", g.padTriggerPlace, padTriggerPlaceFromRaw);
}

void readFavourite(FieldReader& r, UserRecipeInfo& f) {
    r.read("domainID", f.domainID);
    r.read("title", f.title);
    r.read("icon", f.icon);
    r.read("url", f.url);
}

// Appends rather than assigns, so the parse faults and those of earlier favourites stay. It has to
// run after the fields were read, since the reader gathers its faults while reading.
template <class T> void note(DocumentRead<T>& out, const FieldReader& r) {
    out.faults.insert(out.faults.end(), r.faults().begin(), r.faults().end());
}

} // namespace

DocumentRead<GlobalPrefs> readGlobalPrefs(std::string_view bytes) noexcept {
    DocumentRead<GlobalPrefs> out;
    detail::guarded(out, [&] {
        // Text faults are gathered before field faults. Unlike the pads, nothing past the fault is
        // searched for here.
        const auto [doc, cutShort, faultAt] = detail::parseDamaged(bytes, out.faults);
        FieldReader r(doc, "preferences", cutShort);
        readGlobal(r, out.value);
        note(out, r);
    });
    return out;
}

DocumentRead<IndexPagePrefs> readIndexPagePrefs(std::string_view bytes) noexcept {
    DocumentRead<IndexPagePrefs> out;
    detail::guarded(out, [&] {
        const auto [doc, cutShort, faultAt] = detail::parseDamaged(bytes, out.faults);
        FieldReader r(doc, "index page", cutShort);
        r.read("searchEngine", out.value.searchEngine);
        r.read("suggestionOn", out.value.suggestionOn);
        note(out, r);
        // Leaves only the lambda; out is still returned. Going on would add a second fault about
        // the list to a document that is no object at all.
        if (!doc.is_object()) return;
        const auto favourites = doc.find("favRecipes");
        // A missing list counts as a fault because the writer puts out an empty one as [].
        if (favourites == doc.end() || !favourites->is_array()) {
            out.faults.emplace_back("index page: expected a list for key \"favRecipes\"");
            return;
        }
        for (const json& f : *favourites) {
            FieldReader favourite(f, "favourite", cutShort);
            UserRecipeInfo fav;
            readFavourite(favourite, fav);
            // Noted before the check below, so a favourite that is left out still leaves its
            // faults behind.
            note(out, favourite);
            // A favourite without its service's id opens nothing.
            if (!favourite.whole() && fav.domainID.empty()) continue;
            // One whose title did not read is still kept as long as its domainID did.
            out.value.favRecipes.push_back(std::move(fav));
        }
    });
    return out;
}

ReadResult<GlobalPrefs> decodeGlobalPrefs(std::string_view bytes) noexcept {
    return detail::strict(readGlobalPrefs(bytes));
}
ReadResult<IndexPagePrefs> decodeIndexPagePrefs(std::string_view bytes) noexcept {
    return detail::strict(readIndexPagePrefs(bytes));
}

} // namespace tav::record_json
