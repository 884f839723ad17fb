/*
 * Holds the page scripts as raw string literals, each built once on first use and returned by
 * reference. A script only defines window.__loadRecipe; the hooks it assigns to the pad p read the
 * page's title, elements or storage when they are called. Hooks a script does not assign are left
 * as they were.
 */
#include "recipes/RecipeScripts.hpp"

namespace tav {

// Reads state from the page title's leading marks. For "* general Slack", recipeGetTitle cuts the
// suffix and the mark to give "general", and recipeGetPassiveBadge gives 1; a title starting with
// "! " gives Number.MAX_SAFE_INTEGER instead. The secondary icon comes from the page's own
// slackDebug object, and a missing step on that path throws, which the catch turns into "".
const std::string& slackRecipeScript() {
    static const std::string script = R"js(window.__loadRecipe = function (p) {
    p.recipeGetTitle = function () {
        var title = String(document.title || "");
        var suffix = " Slack";
        if (title.length >= suffix.length && title.slice(-suffix.length) === suffix) {
            var at = title.indexOf(suffix);
            title = title.slice(0, at) + title.slice(at + suffix.length);
        }
        if (title.indexOf("! * ") === 0 || title.indexOf("* ! ") === 0) {
            title = title.slice(4);
        } else if (title.indexOf("! ") === 0 || title.indexOf("* ") === 0) {
            title = title.slice(2);
        }
        return title;
    };
    p.recipeGetPassiveBadge = function () {
        var title = String(document.title || "");
        if (title.indexOf("! ") === 0) return Number.MAX_SAFE_INTEGER;
        if (title.indexOf("* ") === 0) return 1;
        return 0;
    };
    p.recipeGetPrimaryIcon = function () {
        return "";
    };
    p.recipeGetSecondaryIcon = function () {
        try {
            var icon = slackDebug.activeTeam.redux.getState().teams[window.slackDebug.activeTeamId].icon.image_102;
            return typeof icon === "string" ? icon : "";
        } catch (err) {
            return "";
        }
    };
    p.recipeShouldPopup = function () {
        return false;
    };
};
)js";
    return script;
}

// recipeOnStart writes its settings only while the notification key is absent, so a value already
// stored is kept. recipeOnLoad looks for the first inline script with the given prefix and splits
// the text from "NAME" on at its quotes: "NAME":"Ann" puts Ann in piece 3. recipeGetTitle returns
// that cached name, or "" until one has been found. The badge counts thread items that contain an
// element of the marker class, so it depends on the page's current markup.
const std::string& messengerRecipeScript() {
    static const std::string script = R"js(window.__loadRecipe = function (p) {
    p.recipeOnStart = function () {
        try {
            var storage = window.localStorage;
            if (storage.getItem("_cs_desktopNotifsEnabled") === null) {
                storage.setItem("_cs_desktopNotifsEnabled", JSON.stringify({"__t": Date.now(), "__v": true}));
                storage.setItem("CacheStorageVersion", "3b");
            }
        } catch (err) {
        }
    };
    p.recipeGetPassiveBadge = function () {
        var items = document.querySelectorAll('[data-testid="mwthreadlist-item"]');
        var count = 0;
        for (var i = 0; i < items.length; i++) {
            if (items[i].querySelector(".lrazzd5p")) count++;
        }
        return count;
    };
    p.recipeOnLoad = function () {
        var prefix = 'requireLazy(["JSScheduler","ServerJS"';
        var scripts = document.getElementsByTagName("script");
        for (var i = 0; i < scripts.length; i++) {
            var s = scripts[i];
            if (s.src) continue;
            var text = String(s.textContent || "");
            if (text.indexOf(prefix) !== 0) continue;
            var at = text.indexOf('"NAME"');
            if (at >= 0) {
                var pieces = text.substr(at, 100).split('"');
                if (pieces.length > 3) p._cachedMessengerName = pieces[3];
            }
            return;
        }
    };
    p.recipeGetTitle = function () {
        return p._cachedMessengerName || "";
    };
    p.recipeGetPrimaryIcon = function () {
        return "";
    };
};
)js";
    return script;
}

} // namespace tav
