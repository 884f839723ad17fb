#include "web/engine/PageScripts.hpp"

#include "platform/GOwned.hpp"

#include "platform/JsString.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "web/engine/PageMessageBudget.hpp"
#include "web/engine/SecurityOrigin.hpp"

#include <glib.h>

#include <algorithm>

namespace tav {

namespace {
// Names in the message world's window, out of the page's reach.
constexpr const char* kViewToken = "tavlorenView";
constexpr const char* kViewTokenTold = "tavlorenViewTold";
} // namespace

std::string workspaceIDWithout(const std::string& workspaceID, const std::string& id) {
    const GChars upper(g_utf8_strup(id.c_str(), -1));
    const std::string marker = std::string(upper ? upper.get() : "") + "__";
    std::string out = workspaceID;
    for (auto at = out.find(marker); at != std::string::npos; at = out.find(marker, at))
        out.erase(at, marker.size());
    return out;
}

std::string padIdentityScript(const std::string& padID, const std::string& workspaceID, const std::string& domainID,
                              bool isMainPad) {
    std::string script = "if (window.__pad != undefined) {\n";
    script += "    window.__pad.padIsMain = " + std::string(isMainPad ? "true" : "false") + ";\n";
    script += "    window.__pad.padID = " + jsStringLiteral(padID) + ";\n";
    script += "    window.__pad.workspaceID = " + jsStringLiteral(workspaceIDWithout(workspaceID, domainID)) + ";\n";
    script += "    window.__pad._padPrimaryIcon = undefined;\n";
    script += "}";
    return script;
}

std::string indexPagePrefsScript(const std::string& prefsJSON, const std::string& extraScript) {
    return "window.indexPagePrefs = " + prefsJSON + ";\n" + "var e = new Event('indexpageprefs');\n" + extraScript +
           "\nwindow.dispatchEvent(e);";
}

const std::string& notificationShimScript() {
    static const std::string script = R"JS((function () {
    if (window.Notification) return;
    var titles = [];
    var cycle = null;
    var index = 0;
    function stopCycling() {
        if (cycle !== null) { clearInterval(cycle); cycle = null; }
        if (titles.length > 0) document.title = titles[0];
        titles = [];
        index = 0;
    }
    function startCycling(title) {
        if (titles.length === 0) titles.push(document.title);
        else if (cycle !== null && titles.indexOf(document.title) < 0) titles[0] = document.title;
        titles.push(title);
        if (cycle !== null) return;
        cycle = setInterval(function () {
            index = (index + 1) % titles.length;
            document.title = titles[index];
        }, 1000);
    }
    function onUserActivity() {
        if (cycle === null && titles.length === 0) return;
        stopCycling();
        if (window.external && typeof window.external.msSiteModeClearIconOverlay === 'function')
            window.external.msSiteModeClearIconOverlay();
    }
    ['focus', 'scroll', 'click'].forEach(function (name) { window.addEventListener(name, onUserActivity); });
    function text(value) { return value === undefined || value === null ? '' : String(value); }
    var Shim = function (message, options) {
        if (!(this instanceof Shim)) return new Shim(message, options);
        options = options || {};
        this.title = message ? String(message) : text(options.title);
        this.body = text(options.body);
        this.icon = text(options.icon);
        this.lang = text(options.lang);
        this.tag = text(options.tag);
        this.onclick = function () {};
        this.onclose = function () {};
        var self = this;
        this.close = function () { stopCycling(); self.onclose(); };
        startCycling(this.title);
        document.dispatchEvent(new CustomEvent('tavloren-message', {detail: JSON.stringify({name: 'pushNotification', body: {
            id: String(Math.floor(Math.random() * 100000)), title: this.title, tag: this.tag, body: this.body,
            iconurl: this.icon, type: 0, origin: text(options.origin), lang: this.lang, dir: text(options.dir)
        }})}));
    };
    Shim.requestPermission = function (callback) { if (typeof callback === 'function') callback('granted'); };
    Shim.permission = 'granted';
    window.Notification = Shim;
})();)JS";
    return script;
}

const std::string& notificationPermissionScript() {
    static const std::string script = R"JS((function () {
    var N = window.Notification;
    if (typeof N !== 'function' || typeof N.requestPermission !== 'function') return;
    var ask = N.requestPermission;
    N.requestPermission = function (callback) {
        if (N.permission !== 'granted') return ask.apply(N, arguments);
        var answer = Promise.resolve('granted');
        if (typeof callback === 'function') answer.then(callback);
        return answer;
    };
})();)JS";
    return script;
}

const std::string& serviceWorkerNotificationScript() {
    static const std::string script = R"JS((function () {
    var W = window.ServiceWorker;
    if (typeof W === 'function' && typeof W.prototype.postMessage === 'function') {
        var post = W.prototype.postMessage;
        W.prototype.postMessage = function () {
            var worker = '';
            try { worker = String(this.scriptURL); } catch (e) {}
            document.dispatchEvent(new CustomEvent(')JS" +
                                      std::string(kWorkerPostEvent) + R"JS(', {detail: worker}));
            return post.apply(this, arguments);
        };
    }
    var R = window.ServiceWorkerRegistration, N = window.Notification;
    if (typeof R !== 'function' || typeof N !== 'function' || typeof R.prototype.showNotification !== 'function')
        return;
    // Held until closed, so a note of the page stays clickable.
    var open = new Set();
    R.prototype.showNotification = function (title, options) {
        var registration = this, args = arguments.length;
        return new Promise(function (resolve) {
            if (args < 1) throw new TypeError('Not enough arguments');
            if (!registration.active) throw new TypeError('Registration does not have an active worker');
            if (N.permission !== 'granted') throw new TypeError('Registration does not have notification permission');
            // Actions belong to worker notifications alone; a page's notification refuses them.
            var own = {};
            if (options) for (var key in options) if (key !== 'actions') own[key] = options[key];
            var note = new N(String(title), own);
            open.add(note);
            note.addEventListener('close', function () { open.delete(note); });
            note.addEventListener('click', function () { window.focus(); });
            resolve();
        });
    };
})();)JS";
    return script;
}

const std::string& messageBridgeScript() {
    // Runs in the message world: the page cannot replace what it calls here.
    // An oversized message is refused unread here, in the page's own process; the program only learns its
    // size, for its log. So is a message past the program's reading budget: held back here it never crosses
    // to the program, whose main loop would otherwise take in every message of a flood before dropping it.
    // Those dropped are told as a count, at most once a second. The page's bursts are half the program's: what
    // the page lets through may arrive bunched, up to a second late, and must still all be read.
    static const std::string script = [] {
        PageMessageBudget::Limits limits;
        limits.messageBurst /= 2;
        limits.byteBurst /= 2;
        auto number = [](double value) { return std::to_string(static_cast<long long>(value)); };
        return R"JS((function () {
    var posted = window.)JS" +
               std::string(kWorkerPostedAt) + R"JS( = new Map();
    document.addEventListener(')JS" +
               kWorkerPostEvent + R"JS(', function (event) {
        var worker = String(event.detail);
        posted.delete(worker);
        posted.set(worker, Date.now());
        // Any page can tell of posts; a few dozen workers are far more than a site runs.
        if (posted.size > 64) posted.delete(posted.keys().next().value);
    }, true);
    var handlers = window.webkit && window.webkit.messageHandlers;
    if (!handlers) return;
    var limit = )JS" +
               std::to_string(kMaxPageMessageCharacters) + R"JS(;
    var perSecond = )JS" +
               number(limits.messagesPerSecond) + ", burst = " + number(limits.messageBurst) +
               ", textPerSecond = " + number(limits.bytesPerSecond) + ", textBurst = " + number(limits.byteBurst) +
               R"JS(;
    var messages = burst, text = textBurst, last = performance.now(), dropped = 0, telling = false;
    var waiting = [];
    function send(handler, envelope) {
        envelope.view = window.)JS" +
               kViewToken + R"JS(;
        handler.postMessage(envelope);
    }
    window.)JS" +
               kViewTokenTold +
               R"JS( = function () {
        var held = waiting;
        waiting = [];
        held.forEach(function (entry) { send(entry[0], entry[1]); });
    };
    function tell(report) {
        var told = handlers.pushNotification || handlers.openWorkspace;
        if (told && typeof window.)JS" +
               kViewToken + R"JS( === 'string') send(told, report);
    }
    function admit(length) {
        var now = performance.now();
        if (now > last) {
            messages = Math.min(burst, messages + (now - last) / 1000 * perSecond);
            text = Math.min(textBurst, text + (now - last) / 1000 * textPerSecond);
            last = now;
        }
        if (messages >= 1 && text > 0) {
            messages -= 1;
            text -= length;
            return true;
        }
        ++dropped;
        if (!telling) {
            telling = true;
            setTimeout(function () {
                telling = false;
                tell({origin: window.location.origin, dropped: dropped});
                dropped = 0;
            }, 1000);
        }
        return false;
    }
    document.addEventListener('tavloren-message', function (event) {
        var detail = event.detail, message;
        if (typeof detail !== 'string') return;
        if (detail.length > limit) {
            if (admit(0)) tell({origin: window.location.origin, refused: detail.length});
            return;
        }
        if (!admit(detail.length)) return;
        try { message = JSON.parse(detail); } catch (e) { return; }
        if (!message || typeof message.name !== 'string') return;
        var handler = handlers[message.name];
        if (!handler || typeof handler.postMessage !== 'function') return;
        var envelope = {origin: window.location.origin, body: message.body === undefined ? null : message.body};
        if (typeof window.)JS" +
               kViewToken + R"JS( === 'string') return send(handler, envelope);
        if (waiting.length < burst) waiting.push([handler, envelope]);
        else ++dropped;
    }, true);
})();)JS";
    }();
    return script;
}

const std::string& viewTokenScript() {
    // Told again at each load event: the first word is kept.
    static const std::string script = std::string("if (typeof window.") + kViewToken +
                                      " === 'string') return;\nwindow." + kViewToken + " = token;\nif (typeof window." +
                                      kViewTokenTold + " === 'function') window." + kViewTokenTold + "();";
    return script;
}

const std::string& editableFocusScript() {
    static const std::string script = R"JS((function () {
    var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.)JS" +
                                      std::string(kEditableFocusHandler) + R"JS(;
    if (!handler) return;
    var textTypes = ['text', 'search', 'url', 'tel', 'email', 'password', 'number'];
    function editable(element) {
        if (document.designMode === 'on') return true;
        if (!element) return false;
        var tag = element.localName;
        if (tag === 'textarea') return !element.readOnly && !element.disabled;
        if (tag === 'input') return textTypes.indexOf(element.type) >= 0 && !element.readOnly && !element.disabled;
        // A frame's own copy of this script speaks for what the frame holds.
        if (tag === 'iframe' || tag === 'frame') return false;
        if (tag === 'embed' || tag === 'object') return true;
        return element.isContentEditable === true;
    }
    var last = null;
    function post(now) {
        if (now === last) return;
        last = now;
        handler.postMessage(now);
    }
    function tell() { post(document.hasFocus() && editable(document.activeElement)); }
    document.addEventListener('focusin', tell, true);
    // A field can take the keyboard before its window is active, when the page still says no; the first key
    // typed there corrects it before the next one is decided.
    document.addEventListener('keydown', tell, true);
    // Told at once: a key typed next must not find the old answer.
    document.addEventListener('focusout', function (event) { post(editable(event.relatedTarget)); }, true);
    window.addEventListener('focus', tell, true);
    window.addEventListener('blur', function (event) {
        if (event.target !== window) return;
        last = null;
        post(false);
    }, true);
    // A new top document starts afresh; a frame loading beside the keyboard's place has nothing to say.
    if (window === window.top || document.hasFocus()) tell();
})();)JS";
    return script;
}

std::vector<std::string> scriptHandlerNames(const std::optional<std::string>& recipeID) {
    if (recipeID == kIndexPageRecipeID)
        return {"openWorkspace",       "openLocalFile", "toggleSearchEngineMenu", "popAddCustomRecipe",
                "popupEditRecipeMenu", "addRecipe",     "removeRecipe",           "updateRecipe"};
    return {"pushNotification"};
}

bool isIndexPageMessage(const std::string& name) {
    const auto names = scriptHandlerNames(std::string(kIndexPageRecipeID));
    return std::find(names.begin(), names.end(), name) != names.end();
}

WebStoreChoice chooseWebStore(bool recordsPresent, bool privateCookie, std::optional<bool> privateMode) {
    if (!recordsPresent) return WebStoreChoice::defaultStore;
    if (privateCookie) return WebStoreChoice::nonPersistent;
    if (privateMode.value_or(false)) return WebStoreChoice::workspace;
    return WebStoreChoice::defaultStore;
}

LoadAction loadActionFor(const std::string& address) {
    const auto scheme = addressScheme(address);
    if (!scheme) return LoadAction::nothing;
    if (*scheme == "tavloren") return address == "tavloren:close" ? LoadAction::closePad : LoadAction::nothing;
    if (*scheme == "about") return LoadAction::nothing;
    if (*scheme == "file") return LoadAction::loadFile;
    return LoadAction::load;
}

bool padIsResponsive(bool engineResponsive, std::optional<int> threadCount) {
    return engineResponsive && (!threadCount || *threadCount < 128);
}

bool showsIndexPage(const std::optional<std::string>& currentURL, const std::string& indexPageURL) {
    if (!currentURL || indexPageURL.empty()) return false;
    const std::string shown = currentURL->substr(0, currentURL->find_first_of("?#"));
    return shown == indexPageURL;
}

} // namespace tav
