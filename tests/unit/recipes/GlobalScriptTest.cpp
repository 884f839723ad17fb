// The bootstrap script run in JavaScriptCore against a small stub of window and document (no display):
// identity, hook order, load timing, icon addresses, the setters and a second run in the same page.
#include "recipes/GlobalScript.hpp"

#include "recipes/PadRecipe.hpp"
#include "state/PadInfo.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <string>

using tav::GlobalScript;

namespace {

// A window that records listeners, a location and a head whose link elements the test supplies.
constexpr const char* kStubPage = R"JS(
var window = globalThis;
window.__listeners = {};
window.addEventListener = function (type, fn) {
  (window.__listeners[type] = window.__listeners[type] || []).push(fn);
};
window.__fire = function (type) {
  (window.__listeners[type] || []).forEach(function (fn) { fn({ type: type }); });
};
window.__count = function (type) { return (window.__listeners[type] || []).length; };
window.innerWidth = 800;
window.innerHeight = 600;
Object.defineProperty(window, "outerWidth", { get: function () { return 1000; }, configurable: true });
Object.defineProperty(window, "outerHeight", { get: function () { return 700; }, configurable: true });
window.location = { href: "https://site.example/app?x=1", protocol: "https:", origin: "https://site.example" };
window.__links = [];
window.__link = function (attrs) {
  window.__links.push({ getAttribute: function (n) { return attrs.hasOwnProperty(n) ? attrs[n] : null; } });
};
window.document = {
  title: "Page title",
  readyState: "loading",
  head: { getElementsByTagName: function (t) { return t === "link" ? window.__links : []; } },
  body: {}
};
window.getComputedStyle = function () { return { minWidth: "320px" }; };
window.__calls = [];
)JS";

// Gives a test its own JavaScript context, already holding the stub page. The tests share one
// order: run() installs links, hooks or a ready state, bootstrap() then evaluates the script under
// test, and text() reads the outcome back. Globals last from one run() to the next, so a second
// bootstrap() in a test meets the page left by the first.
class BootstrapScript : public testing::Test {
  protected:
    // The stub has to be evaluated before the bootstrap script, which expects a window with
    // listeners, a location and a document.
    BootstrapScript() : context_(jsc_context_new()) { run(kStubPage); }
    ~BootstrapScript() override { g_object_unref(context_); }

    // Runs code and fails the test on a thrown exception.
    void run(const std::string& code) {
        // A length of -1 makes JavaScriptCore read up to the terminating null.
        JSCValue* value = jsc_context_evaluate(context_, code.c_str(), -1);
        g_object_unref(value);
        // The context keeps a thrown exception until it is cleared; without the clearing below, a
        // later run() would report the same one again.
        if (JSCException* exception = jsc_context_get_exception(context_)) {
            ADD_FAILURE() << "script threw: " << jsc_exception_get_message(exception);
            jsc_context_clear_exception(context_);
        }
    }

    // Returns the value as UTF-8 text. The String() wrapper gives numbers, booleans and undefined
    // a text form too, so an absent field shows up as "undefined" in a failed comparison. It also
    // hides types: false and "false" read the same, which is why some tests put === inside the
    // expression.
    std::string text(const std::string& expression) {
        JSCValue* value = jsc_context_evaluate(context_, ("String(" + expression + ")").c_str(), -1);
        gchar* raw = jsc_value_to_string(value);
        std::string out(raw ? raw : "");
        // The string from jsc_value_to_string belongs to the caller, so it is copied and then
        // freed with g_free.
        g_free(raw);
        g_object_unref(value);
        return out;
    }

    // The order of the arguments differs from makeBootstrapScript, which takes the main flag
    // before the two ids. Both ids are string views, so swapping them would still compile.
    void bootstrap(std::string_view padID = "pad-1", std::string_view workspaceID = "WS_1", bool main = true) {
        run(GlobalScript::makeBootstrapScript("app.tavloren.Tavloren", main, padID, workspaceID));
    }

    // Holds the reference taken by the constructor; the destructor releases it.
    JSCContext* context_;
};

// The workspace ID mixes characters that can end a string literal or a script element: both
// quotes, a closing tag, a comment opener, the two Unicode line separators, a backslash and a
// newline. The pad ID tries to close its literal and call push. Equal texts show that nothing was
// lost in escaping, and the empty __calls shows that the pad ID stayed data.
TEST_F(BootstrapScript, HostileIdsArriveExactly) {
    const std::string workspaceID = "a\"b</script><!--\u2028\u2029'\\\n";
    const std::string padID = "p\"); window.__calls.push('injected'); (\"";
    bootstrap(padID, workspaceID, false);
    EXPECT_EQ(text("window.__pad.workspaceID"), workspaceID);
    EXPECT_EQ(text("window.__pad.padID"), padID);
    EXPECT_EQ(text("window.__calls.length"), "0");
    // The strict comparison happens in the script, because text() would turn both the boolean and
    // the string into "false".
    EXPECT_EQ(text("window.__pad.padIsMain === false"), "true") << "a bare boolean, not the text \"false\"";
    EXPECT_EQ(text("window.__tvAppID"), "app.tavloren.Tavloren");
}

// The recipe ID is lower case here but upper case in the workspace ID, where it occurs three
// times, twice in a row. Each occurrence goes together with one pair of underscores, so the
// neighbours stay separated: "__UNKNOWNWKSPC", "__acme" and "__7" remain.
TEST_F(BootstrapScript, ShowsTheWorkspaceIDWithoutTheRecipePrefix) {
    tav::PadRecipe recipe;
    recipe.id = "slack.com";
    tav::PadInfo pad;
    pad.padID = "P1";
    pad.workspaceID = "__UNKNOWNWKSPC__SLACK.COM__SLACK.COM__acme__SLACK.COM__7";
    pad.isMainPad = true;
    const std::string script = GlobalScript::makeBootstrapScript(pad, recipe);
    // Checks the generated source itself: the flag must be written as a bare literal.
    EXPECT_NE(script.find("padIsMain: true,"), std::string::npos);
    run(script);
    EXPECT_EQ(text("window.__pad.workspaceID"), "__UNKNOWNWKSPC__acme__7");
    EXPECT_EQ(text("window.__pad.padID"), "P1");
    EXPECT_EQ(text("window.__tvAppID"), "app.tavloren.Tavloren");
}

// __loadRecipe must exist before bootstrap(), which calls it with the page object. The recipe
// hangs its hooks on that object, and the start hook runs within the same bootstrap. The load and
// unload hooks wait for their window events, since the stub's ready state is still "loading".
TEST_F(BootstrapScript, LoadsTheRecipeOnceThenRunsItsStartHook) {
    run(R"JS(window.__loadRecipe = function (p) {
        window.__calls.push("loadRecipe:" + (p === window.__pad));
        p.recipeOnStart = function (q) { window.__calls.push("start:" + (q === window.__pad)); };
        p.recipeOnLoad = function () { window.__calls.push("load"); };
        p.recipeOnUnload = function () { window.__calls.push("unload"); };
      };)JS");
    bootstrap();
    // The two "true" texts say that the recipe and its start hook received the very object stored
    // in window.__pad.
    EXPECT_EQ(text("window.__calls.join()"), "loadRecipe:true,start:true");
    EXPECT_EQ(text("window.__padInitialized"), "true");

    run("window.__fire('load');");
    run("window.__fire('unload');");
    EXPECT_EQ(text("window.__calls.join()"), "loadRecipe:true,start:true,load,unload");
}

// Bootstrapping again must not replace the page object, reload the recipe or register more
// listeners; otherwise hooks set on the first object would be lost or run twice. The IDs of the
// second run are therefore ignored and the pad ID stays "first".
TEST_F(BootstrapScript, ASecondRunKeepsThePageObjectAndAddsNoHandlers) {
    run("window.__loadRecipe = function () { window.__calls.push('loadRecipe'); };");
    bootstrap("first", "WS_1");
    // A saved reference lets the test compare identity; equal field values would not prove that it
    // is the same object.
    run("window.__firstPad = window.__pad;");
    bootstrap("second", "WS_2");
    EXPECT_EQ(text("window.__pad === window.__firstPad"), "true");
    EXPECT_EQ(text("window.__pad.padID"), "first");
    EXPECT_EQ(text("window.__calls.length"), "1");
    EXPECT_EQ(text("window.__count('load') + ',' + window.__count('unload')"), "1,1");
}

// The stub starts with outer sizes of 1000 and 700, so 800x600 proves that the script replaced
// them. Changing the inner size afterwards shows that the outer size is worked out on reading, not
// copied once.
TEST_F(BootstrapScript, OuterSizeFollowsInnerSize) {
    bootstrap();
    EXPECT_EQ(text("window.outerWidth + 'x' + window.outerHeight"), "800x600");
    run("window.innerWidth = 412; window.innerHeight = 300;");
    EXPECT_EQ(text("window.outerWidth + 'x' + window.outerHeight"), "412x300");
    // Another run must cope with the already replaced properties; a throw would be reported by
    // run().
    bootstrap();
    EXPECT_EQ(text("window.outerWidth"), "412");
}

// loadedAtOnce says whether the load hook has run by the time bootstrap() returns, before a load
// event is fired.
struct ReadyStateCase {
    const char* name;
    const char* readyState;
    bool loadedAtOnce;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in Test a second time.
class BootstrapLoadTiming : public BootstrapScript, public testing::WithParamInterface<ReadyStateCase> {};

TEST_P(BootstrapLoadTiming, RunsTheLoadHook) {
    // Set before bootstrap(), because a page that has finished loading sends no further load event
    // and the script has to decide at once.
    run(std::string("document.readyState = '") + GetParam().readyState + "';");
    run("window.__loadRecipe = function (p) { p.recipeOnLoad = function () { window.__calls.push('load'); }; };");
    bootstrap();
    EXPECT_EQ(text("window.__calls.length"), GetParam().loadedAtOnce ? "1" : "0");
    // For the states that loaded at once this event must add nothing; for the others it is what
    // triggers the hook. Both ways end at one call.
    run("window.__fire('load');");
    EXPECT_EQ(text("window.__calls.length"), "1") << "the load hook runs exactly once";
}

// "interactive" still waits for the event, while "complete" and "ready" run the hook immediately.
// The names become part of the test names, so they must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(States, BootstrapLoadTiming,
                         testing::Values(ReadyStateCase{"Loading", "loading", false},
                                         ReadyStateCase{"Interactive", "interactive", false},
                                         ReadyStateCase{"Complete", "complete", true},
                                         ReadyStateCase{"Ready", "ready", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// icon is the address expected back, empty when the page can have none.
struct IconCase {
    const char* name;
    const char* setup; // script run before the bootstrap script
    const char* icon;
};

class BootstrapPrimaryIcon : public BootstrapScript, public testing::WithParamInterface<IconCase> {};

TEST_P(BootstrapPrimaryIcon, Reports) {
    run(GetParam().setup);
    bootstrap();
    EXPECT_EQ(text("window.__pad.recipeGetPrimaryIcon(window.__pad)"), GetParam().icon);
}

// Relative addresses are joined to the origin, and "//cdn/x.png" gets "https:" in front. FilePage
// changes href alone, so the stub's protocol and origin still say https there. Sizes compare as
// texts: "64x64" beats "16x16", but "128x128" sorts before "64x64" because "1" comes before "6",
// so the 64 picture stays. The 512 picture loses even to a link without sizes.
INSTANTIATE_TEST_SUITE_P(
    Pages, BootstrapPrimaryIcon,
    testing::Values(
        IconCase{"NoLinks", "", "https://site.example/favicon.ico"},
        IconCase{"FilePage", "location.href = 'file:///tmp/a.html'; __link({rel: 'icon', href: 'a.png'});", ""},
        IconCase{"ProtocolRelative", "__link({rel: 'icon', href: '//cdn/x.png'});", "https://cdn/x.png"},
        IconCase{"RootRelative", "__link({rel: 'icon', href: '/a.png'});", "https://site.example/a.png"},
        IconCase{"Relative", "__link({rel: 'icon', href: 'a.png'});", "https://site.example/a.png"},
        IconCase{"Absolute", "__link({rel: 'icon', href: 'http://x.test/i.ico'});", "http://x.test/i.ico"},
        IconCase{"DataImage", "__link({rel: 'icon', href: 'data:image/png;base64,AAA'});", "data:image/png;base64,AAA"},
        IconCase{"OnlyIconRels",
                 "__link({rel: 'apple-touch-icon', href: '/t.png'}); __link({rel: 'shortcut icon', href: '/s.ico'});",
                 "https://site.example/s.ico"},
        IconCase{"LargerSizeWithinBounds",
                 "__link({rel: 'icon', href: '/16.png', sizes: '16x16'}); "
                 "__link({rel: 'icon', href: '/64.png', sizes: '64x64'});",
                 "https://site.example/64.png"},
        IconCase{"SizesComparedAsTexts",
                 "__link({rel: 'icon', href: '/64.png', sizes: '64x64'}); "
                 "__link({rel: 'icon', href: '/128.png', sizes: '128x128'});",
                 "https://site.example/64.png"},
        IconCase{"TooLargeIgnored",
                 "__link({rel: 'icon', href: '/a.png'}); __link({rel: 'icon', href: '/512.png', sizes: '512x512'});",
                 "https://site.example/a.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first loop reports the title, both icons, the badge and the popup. The second, with nothing
// changed, leaves out the title and icons but repeats the badge and popup, which the recipe hooks
// return on each loop.
TEST_F(BootstrapScript, LoopReportsChangesOnce) {
    run(R"JS(window.__loadRecipe = function (p) {
        p.recipeGetSecondaryIcon = function () { return "https://site.example/team.png"; };
        p.recipeGetPassiveBadge = function () { return 3; };
        p.recipeShouldPopup = function () { return true; };
      };)JS");
    bootstrap("pad-9");
    // Comparing the JSON as text also fixes the order of the keys, which JavaScript keeps as they
    // were inserted.
    EXPECT_EQ(text("JSON.stringify(window.__pad.performLoop())"),
              R"({"setNewTitle":{"padID":"pad-9","title":"Page title"},)"
              R"("setNewPrimaryIcon":{"padID":"pad-9","iconURL":"https://site.example/favicon.ico"},)"
              R"("setNewSecondaryIcon":{"padID":"pad-9","iconURL":"https://site.example/team.png"},)"
              R"("setNewPassiveBadge":{"padID":"pad-9","badgeLevel":3},"setPopupPad":{"padID":"pad-9"}})");
    EXPECT_EQ(text("Object.keys(window.__pad.performLoop()).join()"), "setNewPassiveBadge,setPopupPad");
    // The computed style says "320px"; the unit is dropped.
    EXPECT_EQ(text("window.__pad.recipeGetMinWidth(window.__pad)"), "320");
}

// With an empty pad ID there is nobody to address a result to, so the setters record nothing. The
// loop stays empty as well, although the stub page has a title that is reported for a pad with an
// ID.
TEST_F(BootstrapScript, SettersDoNothingWithoutAPadID) {
    bootstrap("");
    run("var p = window.__pad; p.setNewTitle('t'); p.setNewIcon('i', true); p.setNewIcon('i', false); "
        "p.setNewPassiveBadge(2); p.setPopupPad(); p.setMinWidth(100);");
    EXPECT_EQ(text("JSON.stringify(window.__pad._results)"), "{}");
    EXPECT_EQ(text("JSON.stringify(window.__pad.performLoop())"), "{}");
}

} // namespace
