/*
 * Builds the JavaScript text that gives a pad page its window.__pad object, by putting the pad's
 * own values in front of a fixed block of members. When the script runs, __loadRecipe gets the
 * object first and can replace the default recipe hooks; recipeOnStart comes next, and
 * recipeOnLoad follows at once or on the page's load event. The script does not call performLoop
 * itself: whoever does gets a fresh _results object. Titles and icons enter it when they differ
 * from the last value seen, a positive badge or a popup request on every pass. With an empty padID
 * the setters record nothing.
 */
#include "recipes/GlobalScript.hpp"

#include "platform/JsString.hpp"
#include "recipes/PadRecipe.hpp"
#include "recipes/RecipeText.hpp"
#include "state/PadInfo.hpp"

namespace tav {
namespace {

// Non-strict on purpose: assigning Notification.permission throws in strict mode and would abort
// performStart before the recipe is loaded.
constexpr std::string_view kPageObjectMembers = R"JS(
    _padTitle: "",
    _padPrimaryIcon: "",
    _padSecondaryIcon: "",
    _results: {},
    _setupNativeFuncs: function () {
      if (window.Notification) { window.Notification.permission = "granted"; }
    },
    _loadStyle: function () {},
    _updateMinWidth: function () {},
    _setupObservers: function () {},
    performStart: function () {
      this._setupNativeFuncs();
      if (window.__loadRecipe) { window.__loadRecipe(this); }
      this.recipeOnStart(this);
    },
    performLoad: function () {
      this._loadStyle();
      this.recipeOnLoad(this);
    },
    performLoop: function () {
      this._results = {};
      var title = this.recipeGetTitle(this);
      if (!title) { title = document.title; }
      if (title !== this._padTitle) {
        this._padTitle = title;
        this.setNewTitle(title);
      }
      var primaryIcon = this.recipeGetPrimaryIcon(this);
      if (primaryIcon && primaryIcon !== this._padPrimaryIcon) {
        this._padPrimaryIcon = primaryIcon;
        this.setNewIcon(primaryIcon, true);
      }
      var secondaryIcon = this.recipeGetSecondaryIcon(this);
      if (secondaryIcon && secondaryIcon !== this._padSecondaryIcon) {
        this._padSecondaryIcon = secondaryIcon;
        this.setNewIcon(secondaryIcon, false);
      }
      var badge = this.recipeGetPassiveBadge(this);
      if (badge > 0) { this.setNewPassiveBadge(badge); }
      if (this.recipeShouldPopup(this)) { this.setPopupPad(); }
      return this._results;
    },
    performUnload: function () {
      this.recipeOnUnload(this);
    },
    setNewTitle: function (title) {
      if (this.padID === "") { return; }
      this._results.setNewTitle = { padID: this.padID, title: title };
    },
    setNewIcon: function (iconURL, isPrimary) {
      if (this.padID === "") { return; }
      var entry = { padID: this.padID, iconURL: iconURL };
      if (isPrimary) { this._results.setNewPrimaryIcon = entry; } else { this._results.setNewSecondaryIcon = entry; }
    },
    setNewPassiveBadge: function (badgeLevel) {
      if (this.padID === "") { return; }
      this._results.setNewPassiveBadge = { padID: this.padID, badgeLevel: badgeLevel };
    },
    setPopupPad: function () {
      if (this.padID === "") { return; }
      this._results.setPopupPad = { padID: this.padID };
    },
    setMinWidth: function (minWidth) {
      if (this.padID === "") { return; }
      this._results.setMinWidth = { padID: this.padID, minWidth: minWidth };
    },
    recipeOnStart: function (p) {},
    recipeOnLoad: function (p) {},
    recipeOnUnload: function (p) {},
    recipeGetPrimaryIcon: function (p) {
      if (window.location.href.indexOf("file://") === 0) { return ""; }
      var links = document.head ? document.head.getElementsByTagName("link") : [];
      var chosen = null;
      var chosenSize = 0;
      for (var i = 0; i < links.length; i++) {
        var rel = links[i].getAttribute("rel");
        if (rel !== "icon" && rel !== "shortcut icon") { continue; }
        var sizes = links[i].getAttribute("sizes");
        // Sizes stay texts, compared as they are, as the page gives them.
        var size = sizes === null ? 0 : sizes.split("x")[0];
        if (chosen === null || (size > 32 && size < 512 && size > chosenSize)) {
          chosen = links[i];
          chosenSize = size;
        }
      }
      if (chosen === null) { return window.location.origin + "/favicon.ico"; }
      var href = chosen.getAttribute("href") || "";
      if (href.indexOf("data:image") === 0) { return href; }
      if (href.indexOf("//") === 0) { return window.location.protocol + href; }
      if (href.indexOf("/") === 0) { return window.location.origin + href; }
      if (href.indexOf("http") !== 0) { return window.location.origin + "/" + href; }
      return href;
    },
    recipeGetSecondaryIcon: function (p) { return ""; },
    recipeGetPassiveBadge: function (p) { return 0; },
    recipeGetMinWidth: function (p) { return parseFloat(window.getComputedStyle(document.body).minWidth); },
    recipeGetTitle: function (p) { return ""; },
    recipeShouldPopup: function (p) { return false; }
  };
  window.__pad.performStart();
  if (document.readyState === "ready" || document.readyState === "complete") {
    window.__pad.performLoad();
  } else {
    window.addEventListener("load", function () { window.__pad.performLoad(); });
  }
  window.addEventListener("unload", function () { window.__pad.performUnload(); });
  window.__padInitialized = true;
}
Object.defineProperty(window, "outerWidth", { get: function () { return window.innerWidth; }, configurable: true });
Object.defineProperty(window, "outerHeight", { get: function () { return window.innerHeight; }, configurable: true });
)JS";

} // namespace

// Takes the identity from the pad and uses the recipe only for its id, which helps decide how the
// workspace id is shown. A recipe without an id counts as one with an empty id.
std::string GlobalScript::makeBootstrapScript(const PadInfo& pad, const PadRecipe& recipe) {
    return makeBootstrapScript(TAV_APP_ID, pad.isMainPad, pad.padID,
                               shownWorkspaceID(pad.workspaceID, recipe.id.value_or("")));
}

// Joins the pieces in a fixed order, because the text is one JavaScript program cut in two: the
// lines written here open a block and an object literal that kPageObjectMembers finishes.
std::string GlobalScript::makeBootstrapScript(std::string_view bundleID, bool padIsMain, std::string_view padID,
                                              std::string_view shownWorkspaceID) {
    std::string script;
    // Set ahead of the guard, so it is already there when performStart runs the recipe, and it is
    // written again on each run.
    script += "window.__tvAppID = " + jsStringLiteral(bundleID) + ";\n";
    // The guard keeps a second run in the same window from replacing the pad object, which would
    // forget the last title and icons and add the load and unload listeners twice. Both braces
    // opened here are closed inside kPageObjectMembers.
    script += "if (!window.__padInitialized) {\n  window.__pad = {\n";
    // The std::string is needed because + cannot join two C strings. The value stays unquoted,
    // since a text "false" would count as true in a page's test.
    script += std::string("    padIsMain: ") + (padIsMain ? "true" : "false") + ",\n";
    script += "    padID: " + jsStringLiteral(padID) + ",\n";
    // The comma must stay, as the next member follows in the same object literal. The member text
    // starts with its own line break.
    script += "    workspaceID: " + jsStringLiteral(shownWorkspaceID) + ",";
    // Has to come last. The outerWidth and outerHeight properties at its end lie outside the guard
    // and are defined again on a repeated run, which "configurable: true" permits; without it the
    // second definition would throw.
    script += kPageObjectMembers;
    return script;
}

} // namespace tav
