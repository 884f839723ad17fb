// The built-in page scripts, run in JavaScriptCore (no display) against small stub pages.
#include "recipes/RecipeScripts.hpp"

#include <jsc/jsc.h>

#include <gtest/gtest.h>

#include <string>

using namespace tav;

namespace {

// A JavaScript context with a stub page; the recipe script is loaded and handed a fresh pad.
class StubPage : public ::testing::Test {
  protected:
    // gtest calls this before the destructor, so the fixture gives up its context reference before
    // the collected values are released.
    void TearDown() override { g_object_unref(context_); }

    // The order matters: the page's globals must exist before the recipe script runs, and that
    // script must have defined window.__loadRecipe before the pad is handed over. All three steps
    // share one context, so later run calls still see pad and the page's variables.
    void load(const std::string& recipeScript, const std::string& page) {
        run("var window = this;" + page);
        run(recipeScript);
        run("var pad = {}; window.__loadRecipe(pad);");
    }

    // Evaluates code in the shared context. The fixture owns the returned value and releases it in
    // the destructor, so callers must not unref it. A thrown exception fails the test but does not
    // stop it.
    JSCValue* run(const std::string& code) {
        JSCValue* value = jsc_context_evaluate(context_, code.c_str(), static_cast<gssize>(code.size()));
        if (JSCException* exception = jsc_context_get_exception(context_)) {
            ADD_FAILURE() << "script threw: " << jsc_exception_report(exception) << "\n" << code;
            // Without this the same exception would be reported again by the next run.
            jsc_context_clear_exception(context_);
        }
        values_.push_back(value);
        return value;
    }

    std::string text(const std::string& code) {
        JSCValue* value = run(code);
        // Conversion would turn undefined into the text "undefined"; the marker keeps a missing
        // result apart from a hook that really returned "".
        if (!jsc_value_is_string(value)) return "<not a string>";
        gchar* raw = jsc_value_to_string(value);
        std::string out = raw;
        g_free(raw);
        return out;
    }

    // These convert as JavaScript does: undefined becomes NaN, which equals no expected number,
    // and counts as false for boolean.
    double number(const std::string& code) { return jsc_value_to_double(run(code)); }
    bool boolean(const std::string& code) { return jsc_value_to_boolean(run(code)); }

    ~StubPage() override {
        for (auto* v : values_)
            g_object_unref(v);
    }

    JSCContext* context_ = jsc_context_new();
    std::vector<JSCValue*> values_;
};

struct TitleCase {
    const char* name;
    const char* pageTitle;
    const char* shownTitle;
    double badge;
};

class SlackTitle : public StubPage, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(SlackTitle, TitleAndBadgeHooks) {
    load(slackRecipeScript(), "var document = {title: ''};");
    const auto& c = GetParam();
    // The title goes into a single-quoted literal, so the table's titles must not contain quotes
    // or backslashes.
    run(std::string("document.title = ") + "'" + c.pageTitle + "';");
    EXPECT_EQ(text("pad.recipeGetTitle()"), c.shownTitle);
    EXPECT_EQ(number("pad.recipeGetPassiveBadge()"), c.badge);
}

// The first mark alone sets the badge: "! *" gives 9007199254740991 (2^53 - 1, the largest safe
// integer in JavaScript), while "* !" gives 1. A mark counts only when a blank follows it, so
// "!general" is kept whole with badge 0. Only the first " Slack" is cut, which turns "A Slack B
// Slack" into "A B Slack".
INSTANTIATE_TEST_SUITE_P(
    Titles, SlackTitle,
    ::testing::Values(TitleCase{"Plain", "general - Acme Slack", "general - Acme", 0},
                      TitleCase{"Mention", "! general - Acme Slack", "general - Acme", 9007199254740991.0},
                      TitleCase{"Unread", "* general - Acme Slack", "general - Acme", 1},
                      TitleCase{"MentionAndUnread", "! * general - Acme Slack", "general - Acme", 9007199254740991.0},
                      TitleCase{"UnreadAndMention", "* ! general - Acme Slack", "general - Acme", 1},
                      TitleCase{"OnlyFirstSlackRemoved", "* ! A Slack B Slack", "A B Slack", 1},
                      TitleCase{"SlackNotAtEndKept", "! Slack notes", "Slack notes", 9007199254740991.0},
                      TitleCase{"MarkWithoutBlank", "!general", "!general", 0}, TitleCase{"Empty", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The hooks have to cope with a page that is not ready: with no slackDebug object they return ""
// and must not throw, since run reports any exception as a failure.
TEST_F(StubPage, SlackIconsAndPopup) {
    load(slackRecipeScript(), "var document = {title: ''};");
    EXPECT_EQ(text("pad.recipeGetPrimaryIcon()"), "");
    EXPECT_FALSE(boolean("pad.recipeShouldPopup()"));
    EXPECT_EQ(text("pad.recipeGetSecondaryIcon()"), "");
    run("var slackDebug = {activeTeamId: 'T1', activeTeam: {redux: {getState: function () {"
        " return {teams: {T1: {icon: {image_102: 'https://a.test/t1.png'}}}}; }}}}; window.slackDebug = slackDebug;");
    EXPECT_EQ(text("pad.recipeGetSecondaryIcon()"), "https://a.test/t1.png");
    // The active team now has no entry under teams, so the lookup must end in "" again.
    run("slackDebug.activeTeamId = 'T2';");
    EXPECT_EQ(text("pad.recipeGetSecondaryIcon()"), "");
}

// The stub answers only the exact selectors written here, so a selector changed in the recipe
// script must be changed here too. As in a browser, getItem returns null for an absent key. The
// document functions read threads and scripts when called, so tests may reassign both after
// loading.
const char* kMessengerPage = R"js(
var storage = {};
var localStorage = {
    getItem: function (k) { return Object.prototype.hasOwnProperty.call(storage, k) ? storage[k] : null; },
    setItem: function (k, v) { storage[k] = String(v); }
};
window.localStorage = localStorage;
function node(matches) { return {querySelector: function (s) { return matches && s === ".lrazzd5p" ? {} : null; }}; }
var threads = [];
var scripts = [];
var document = {
    querySelectorAll: function (s) { return s === '[data-testid="mwthreadlist-item"]' ? threads : []; },
    getElementsByTagName: function (t) { return t === "script" ? scripts : []; }
};
)js";

TEST_F(StubPage, MessengerStartStoresNotificationConsentOnce) {
    load(messengerRecipeScript(), kMessengerPage);
    run("pad.recipeOnStart();");
    EXPECT_TRUE(boolean("JSON.parse(storage._cs_desktopNotifsEnabled).__v === true"));
    EXPECT_TRUE(boolean("typeof JSON.parse(storage._cs_desktopNotifsEnabled).__t === 'number'"));
    EXPECT_EQ(text("storage.CacheStorageVersion"), "3b");
    // Both keys now hold values that the first start would not write, so any overwrite by the
    // second start shows.
    run("storage._cs_desktopNotifsEnabled = 'kept'; storage.CacheStorageVersion = 'x'; pad.recipeOnStart();");
    EXPECT_EQ(text("storage._cs_desktopNotifsEnabled"), "kept");
    EXPECT_EQ(text("storage.CacheStorageVersion"), "x");
}

TEST_F(StubPage, MessengerBadgeCountsUnreadThreads) {
    load(messengerRecipeScript(), kMessengerPage);
    EXPECT_EQ(number("pad.recipeGetPassiveBadge()"), 0);
    // Two of the three threads contain the element the script looks for, hence a count of 2.
    run("threads = [node(true), node(false), node(true)];");
    EXPECT_EQ(number("pad.recipeGetPassiveBadge()"), 2);
}

TEST_F(StubPage, MessengerNameFromFirstInlineServerScript) {
    load(messengerRecipeScript(), kMessengerPage);
    EXPECT_EQ(text("pad.recipeGetTitle()"), "");
    // Only the third script qualifies: the first lacks the requireLazy marker, the second carries
    // marker and name but has a src, and the fourth matches too but comes later.
    run(R"js(scripts = [
        {src: "", textContent: "var unrelated = 1;"},
        {src: "https://cdn.test/a.js", textContent: 'requireLazy(["JSScheduler","ServerJS" "NAME":"Remote"'},
        {src: "", textContent: 'requireLazy(["JSScheduler","ServerJS"],function(){ x({"NAME":"Ada Lovelace","SHORT_NAME":"Ada"}) })'},
        {src: "", textContent: 'requireLazy(["JSScheduler","ServerJS"] "NAME":"Second"'}
    ]; pad.recipeOnLoad();)js");
    EXPECT_EQ(text("pad.recipeGetTitle()"), "Ada Lovelace");
    EXPECT_EQ(text("pad.recipeGetPrimaryIcon()"), "");
}

// The marker is found but no "NAME" follows it. The title stays empty and nothing is cached on the
// pad.
TEST_F(StubPage, MessengerWithoutServerScriptKeepsNoName) {
    load(messengerRecipeScript(), kMessengerPage);
    run(R"js(scripts = [{src: "", textContent: 'requireLazy(["JSScheduler","ServerJS"] no name here'}];
        pad.recipeOnLoad();)js");
    EXPECT_EQ(text("pad.recipeGetTitle()"), "");
    EXPECT_TRUE(boolean("pad._cachedMessengerName === undefined"));
}

} // namespace
