// The shipped recipes: their fields, their rule lists walked with real addresses, workspace ids, tooltips and
// start addresses.
#include "RecipeTestSupport.hpp"

#include "recipes/BuiltinRecipes.hpp"
#include "recipes/RecipeText.hpp"
#include "recipes/UrlConditionEvaluator.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <glib.h>

using namespace tav;
using A = UrlActionType;

namespace {

// Holds no state. It gives the plain tests their suite name and serves as the base that Routes and
// Tooltips extend with a parameter.
class BuiltinRecipes : public ::testing::Test {};

// Rows are matched to recipes by index, so the table also fixes the order in which builtinRecipes
// returns them. Adding or moving a recipe means changing the same position here.
TEST_F(BuiltinRecipes, OrderTitlesIdsAndStartAddresses) {
    struct Row {
        const char* title;
        const char* id;
        const char* icon;
        // Null skips the start address, as for IndexPage, whose address depends on where its
        // resource is found.
        const char* start;
    };
    const Row rows[] = {
        {"Slack", "slack.com", "https://a.slack-edge.com/cebaa/img/icons/favicon-32.png", "https://slack.com/signin?"},
        {"Messenger", "messenger.com", "https://static.xx.fbcdn.net/rsrc.php/y7/r/O6n_HQxozp9.ico",
         "https://www.messenger.com/"},
        {"Whatsapp", "whatsapp.com", "https://web.whatsapp.com/favicon-64x64.ico", "https://web.whatsapp.com/"},
        {"Discord", "discord.com", "https://discord.com/assets/07dca80a102d4149e9736d4b162cff6f.ico",
         "https://discord.com/login"},
        {"Gmail", "mail.google.com", "https://ssl.gstatic.com/ui/v1/icons/mail/images/favicon5.ico",
         "https://accounts.google.com/AddSession?hl=en&continue=https://mail.google.com/mail&service=mail"},
        {"Google", "google.com", "https://google.com/favicon.ico", "https://google.com"},
        {"Bing", "bing.com", "https://bing.com/favicon.ico", "https://bing.com"},
        {"Trello", "trello.com", "https://trello.com/favicon.ico", "https://trello.com"},
        {"Asana", "asana.com", "https://asana.com/favicon.ico", "https://asana.com"},
        {"Hangout", "hangouts.google.com", "https://hangouts.google.com/favicon.ico", "https://hangouts.google.com/"},
        {"Todoist", "todoist.com", nullptr, "https://todoist.com/app"},
        {"Microsoft OneDrive", "onedrive.live.com", "https://p.sfx.ms/images/favicon.ico",
         "https://onedrive.live.com/about/signin/"},
        {"IndexPage", "_____indexPage", "", nullptr},
        {"Evernote", "evernote.com", "https://evernote.com/favicon.ico", "https://www.evernote.com/Login.action"},
        {"Notion", "notion.so", "https://www.notion.so/images/favicon.ico", "https://www.notion.so/login"},
    };
    const auto recipes = builtinRecipes();
    // A fatal assertion, since the loop below indexes rows by the number of recipes and would read
    // past the table if there were more of them.
    ASSERT_EQ(recipes.size(), std::size(rows));
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        SCOPED_TRACE(rows[i].title);
        EXPECT_EQ(recipes[i]->title, rows[i].title);
        EXPECT_EQ(recipes[i]->id, rows[i].id);
        if (rows[i].icon) {
            EXPECT_EQ(recipes[i]->icon, rows[i].icon);
        }
        if (rows[i].start) {
            // The empty argument stands for no known workspace, so this is the address a recipe
            // opens before it has one.
            EXPECT_EQ(recipes[i]->funcGetInitialURL(""), rows[i].start);
        }
    }
    EXPECT_TRUE(todoistRecipe()->icon.ends_with("/logo_256-47cb98.png"));
    // Builders hand out one object each; a fresh set is separate.
    EXPECT_EQ(slackRecipe(), recipes[0]);
    EXPECT_NE(makeBuiltinRecipes()[0], recipes[0]);
}

TEST_F(BuiltinRecipes, OtherFields) {
    EXPECT_EQ(bingRecipe()->prefUserAgent, "Edge");
    // Channels run from 0 to 1, so each hex byte is divided by 255: 0x3e is 62, which gives about
    // 0.243.
    EXPECT_EQ(slackRecipe()->themeBkgColor, (Rgba{0x3e / 255.0, 0x11 / 255.0, 0x3f / 255.0, 1}));
    EXPECT_EQ(slackRecipe()->themeElemColor, Rgba::white());
    EXPECT_EQ(asanaRecipe()->themeBkgColor, (Rgba{0x15 / 255.0, 0x1b / 255.0, 0x26 / 255.0, 1}));
    EXPECT_TRUE(whatsappRecipe()->workspaceCookie);
    for (const auto& r : {messengerRecipe(), discordRecipe(), indexPageRecipe()})
        EXPECT_TRUE(r->allowTransparency);
    for (const auto& r : {slackRecipe(), messengerRecipe(), discordRecipe()})
        EXPECT_TRUE(r->allowZoom);
    EXPECT_EQ(messengerRecipe()->defaultAlphaValue, 1.0);
    EXPECT_FALSE(slackRecipe()->recipeScript.empty());
    EXPECT_FALSE(messengerRecipe()->recipeScript.empty());
    EXPECT_TRUE(gmailRecipe()->recipeScript.empty());
    EXPECT_EQ(messengerRecipe()->urlRules.size(), 1u);
    // The current workspace id comes back unchanged, upper case included, even though the address
    // has nothing to do with the recipe's site.
    EXPECT_EQ(oneDriveRecipe()->funcGetWorkspaceIDFromURL("ONEDRIVE.LIVE.COM_3", "https://x/"), "ONEDRIVE.LIVE.COM_3");
}

// Walks the rules of each recipe so that a bad pattern shows up here, with its text in the failure
// message, and not as a rule that misbehaves when an address is routed.
TEST_F(BuiltinRecipes, EveryPatternCompiles) {
    for (const auto& recipe : builtinRecipes()) {
        for (const auto& rule : recipe->urlRules) {
            if (rule.urlCond.type == UrlConditionType::RegexRange) {
                // Must be fatal, because the next line dereferences the value.
                ASSERT_TRUE(rule.urlCond.value);
                EXPECT_TRUE(isValidUrlPattern(*rule.urlCond.value)) << *rule.urlCond.value;
            }
        }
    }
}

// One navigation and its expected outcome. The recipe is given as a function, so it is fetched
// when the test runs and not when the table is built. Rows that leave out opened get an empty
// string from aggregate initialisation.
struct RouteCase {
    const char* name;
    PadRecipePtr (*recipe)();
    std::string address;
    // The address of the page the navigation starts from, or nullopt when there is none. Rules
    // that compare the two sites depend on it.
    std::optional<std::string> currentPage;
    A action;
    std::string opened; // empty: the address itself
};

class Routes : public BuiltinRecipes, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routes, FirstMatchingRuleDecides) {
    const auto& c = GetParam();
    const auto decision = test::decide(*c.recipe(), c.address, c.currentPage);
    // Fatal because the decision is dereferenced below; a recipe whose rules yield no decision
    // fails here.
    ASSERT_TRUE(decision);
    EXPECT_EQ(toRaw(decision->action), toRaw(c.action));
    // The decision carries the address after any rewriting by the rule. Only the Slack sign-in row
    // expects a changed one, with its query and fragment cut off.
    EXPECT_EQ(decision->address, c.opened.empty() ? c.address : c.opened);
}

const std::string kSlackPage = "https://app.slack.com/client/T1/C1";
// Kept as a std::string so the rows below can append literals to it with +.
const std::string kOutbound = kEvernoteOutboundPrefix;

INSTANTIATE_TEST_SUITE_P(
    Builtins, Routes,
    ::testing::Values(
        RouteCase{"SlackAppScheme", slackRecipe, "slack://channel?team=T1", kSlackPage, A::Ignore},
        RouteCase{"SlackFile", slackRecipe, "https://files.slack.com/files-pri/T1-F1/a.pdf", kSlackPage, A::Download},
        RouteCase{"SlackCall", slackRecipe, "https://acme.slack.com/calls/R1", kSlackPage, A::OpenNewPad},
        RouteCase{"SlackSigninRewritten", slackRecipe, "https://app.slack.com/signin?redir=%2Fx#y", kSlackPage,
                  A::OpenNewPad, "https://app.slack.com/signin"},
        RouteCase{"SlackTeamHome", slackRecipe, "https://acme.slack.com/", kSlackPage, A::OpenLocal},
        RouteCase{"SlackClient", slackRecipe, "https://app.slack.com/client/T1/C2", kSlackPage, A::OpenLocal},
        RouteCase{"SlackRedirect", slackRecipe, "https://acme.slack.com/archives/C1?redir=%2Fmessages", kSlackPage,
                  A::OpenLocal},
        RouteCase{"SlackRedirectOtherDomainFallsThrough", slackRecipe, "https://acme.slackXcom/x?redir=1", kSlackPage,
                  A::Default},
        RouteCase{"SlackElsewhere", slackRecipe, "https://example.com/doc", kSlackPage, A::Default},
        RouteCase{"TodoistOutside", todoistRecipe, "https://example.com/x", "https://todoist.com/app",
                  A::OpenExternalBrowser},
        RouteCase{"TodoistOwnSite", todoistRecipe, "https://todoist.com/help", "https://todoist.com/app",
                  A::OpenExternalBrowser},
        RouteCase{"TodoistOwnSiteNoPage", todoistRecipe, "https://todoist.com/help", std::nullopt,
                  A::OpenExternalBrowser},
        RouteCase{"DiscordSameSite", discordRecipe, "https://discord.com/channels/1/2", "https://discord.com/app",
                  A::OpenExternalBrowser},
        RouteCase{"DiscordOtherSite", discordRecipe, "https://example.org/", "https://discord.com/app",
                  A::OpenExternalBrowser},
        RouteCase{"DiscordNoPage", discordRecipe, "https://discord.com/login", std::nullopt, A::OpenExternalBrowser},
        RouteCase{"GoogleSameDomain", googleRecipe, "https://maps.google.com/x", "https://www.google.com/search?q=a",
                  A::OpenLocal},
        RouteCase{"GoogleResult", googleRecipe, "https://example.com/", "https://www.google.com/search?q=a",
                  A::OpenNewPad},
        RouteCase{"EvernoteOutbound", evernoteRecipe, kOutbound + "https%3A%2F%2Fexample.com",
                  "https://www.evernote.com/client/web", A::OpenLocal},
        RouteCase{"EvernoteOwn", evernoteRecipe, "https://www.evernote.com/shard/s1",
                  "https://www.evernote.com/client/web", A::OpenLocal},
        RouteCase{"EvernoteOther", evernoteRecipe, "https://example.com/", "https://www.evernote.com/client/web",
                  A::OpenNewPad}),
    [](const auto& info) { return std::string(info.param.name); });

// A rewrite has two halves, checked apart: urlCond decides whether it applies and funcVal computes
// the new address. A rewrite of type Function leaves value and value2 empty.
TEST_F(BuiltinRecipes, EvernoteRewriteUnwrapsOnlyOutboundAddresses) {
    const auto& mods = evernoteRecipe()->urlMods;
    ASSERT_EQ(mods.size(), 1u);
    EXPECT_EQ(mods[0].type, UrlModType::Function);
    EXPECT_EQ(mods[0].value, "");
    EXPECT_EQ(mods[0].value2, "");
    const std::string wrapped = kOutbound + "https%3A%2F%2Fexample.com%2Fa";
    EXPECT_TRUE(evaluateUrlCondition(wrapped, mods[0].urlCond, std::nullopt));
    EXPECT_FALSE(evaluateUrlCondition("https://example.com/", mods[0].urlCond, std::nullopt));
    EXPECT_EQ(mods[0].funcVal(wrapped), "https://example.com/a");
}

// An address and what evernoteUnwrapRedirect must return for it. The function has no separate
// failure result, so a refusal shows as expected being equal to input.
struct UnwrapCase {
    const char* name;
    std::string input;
    std::string expected;
};

class Unwrap : public ::testing::TestWithParam<UnwrapCase> {};

TEST_P(Unwrap, Result) { EXPECT_EQ(evernoteUnwrapRedirect(GetParam().input), GetParam().expected); }

// Unwrapping is all or nothing: on failure the whole input comes back, prefix and escapes
// included. "%2" lacks its second hex digit. "%C3%28" decodes to bytes that are not UTF-8, because
// C3 needs a continuation byte and 28 is not one. The javascript and file targets decode without
// error but stay wrapped, so the kind of address that results matters as well.
INSTANTIATE_TEST_SUITE_P(Evernote, Unwrap,
                         ::testing::Values(UnwrapCase{"NoPrefix", "https://example.com/a", "https://example.com/a"},
                                           UnwrapCase{"Encoded", kOutbound + "https%3A%2F%2Fexample.com%2Fa",
                                                      "https://example.com/a"},
                                           UnwrapCase{"BadEscape", "%zz", "%zz"},
                                           UnwrapCase{"TruncatedEscape", kOutbound + "https%3A%2F%2Fa.test%2",
                                                      kOutbound + "https%3A%2F%2Fa.test%2"},
                                           UnwrapCase{"InvalidUtf8", kOutbound + "https%3A%2F%2Fa.test%2F%C3%28",
                                                      kOutbound + "https%3A%2F%2Fa.test%2F%C3%28"},
                                           UnwrapCase{"ScriptAddressKept", kOutbound + "javascript%3Aalert(1)",
                                                      kOutbound + "javascript%3Aalert(1)"},
                                           UnwrapCase{"FileAddressKept", kOutbound + "file%3A%2F%2F%2Fetc%2Fpasswd",
                                                      kOutbound + "file%3A%2F%2F%2Fetc%2Fpasswd"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The random stubs return a fixed number and store the requested bounds in low and high. Each draw
// overwrites both, so a check on them describes the latest draw and has to stay directly after the
// call it is about.
TEST_F(BuiltinRecipes, NewWorkspaceIDs) {
    int low = -1, high = -1;
    test::FixedRandom highest(1000, &low, &high);
    // funcGetNewWorkspaceID takes two calls: the first returns the generator, the second runs it
    // with a random source.
    EXPECT_EQ(slackRecipe()->funcGetNewWorkspaceID()(highest), "__UNKNOWNWKSPC__SLACK.COM__1000");
    EXPECT_EQ(high, 1000);
    EXPECT_EQ(messengerRecipe()->funcGetNewWorkspaceID()(highest), "MESSENGER_1000");
    EXPECT_EQ(discordRecipe()->funcGetNewWorkspaceID()(highest), "DISCORD_1000");
    test::FixedRandom lowest(0, &low, &high);
    EXPECT_EQ(discordRecipe()->funcGetNewWorkspaceID()(lowest), "DISCORD_0");
    EXPECT_EQ(low, 0);
    EXPECT_EQ(gmailRecipe()->funcGetNewWorkspaceID()(lowest), "MAIL.GOOGLE.COM_0");
    // Gmail draws from a wider range than Slack, whose upper bound above was 1000.
    EXPECT_EQ(high, 100000);
    EXPECT_EQ(indexPageRecipe()->funcGetNewWorkspaceID()(lowest), "_____indexPage");
}

// drawNewWorkspaceID asks the taken callback about each id and draws again while it says yes, up
// to a limit. The cases cover a clash that resolves, one that never does, and an id that needs no
// random number.
TEST_F(BuiltinRecipes, IdAlreadyInUseIsDrawnAgainWithinBounds) {
    int draws = 0;
    test::SequenceRandom random(std::vector<int>{5, 5, 9}, &draws);
    const auto taken = [](const std::string& id) { return id == "DISCORD_5"; };
    // The draws 5 and 5 give DISCORD_5, which is taken, and the third gives 9, which is free,
    // hence three draws.
    EXPECT_EQ(drawNewWorkspaceID(*discordRecipe(), random, taken), "DISCORD_9");
    EXPECT_EQ(draws, 3);

    draws = 0;
    // Every id is reported taken, so the limit of 10 ends the loop and the last id is returned
    // although it is in use. The source is shared with the case above and has used up its list, so
    // it goes on giving the final 9.
    EXPECT_EQ(drawNewWorkspaceID(
                  *gmailRecipe(), random, [](const std::string&) { return true; }, 10),
              "MAIL.GOOGLE.COM_9");
    EXPECT_EQ(draws, 10);

    draws = 0;
    // The id is fixed, so drawing again could not change it. It is returned without a draw even
    // though it is reported taken.
    EXPECT_EQ(drawNewWorkspaceID(*indexPageRecipe(), random, [](const std::string&) { return true; }),
              "_____indexPage");
    EXPECT_EQ(draws, 0);
}

TEST_F(BuiltinRecipes, SlackStartAddresses) {
    const auto start = slackRecipe()->funcGetInitialURL;
    EXPECT_EQ(start(""), "https://slack.com/signin?");
    // The placeholder id also contains "SLACK.COM__", so it has to be recognised before that
    // prefix is stripped. Otherwise the rest would become a host name.
    EXPECT_EQ(start("__UNKNOWNWKSPC__SLACK.COM__7"), "https://slack.com/signin?");
    EXPECT_EQ(start("SLACK.COM__acme"), "https://acme.slack.com");
    // Each occurrence of the prefix is removed, not just the leading one:
    // "SLACK.COM__acSLACK.COM__me" leaves "acme".
    EXPECT_EQ(start("SLACK.COM__acSLACK.COM__me"), "https://acme.slack.com");
}

// Input and expected text for a tooltip. An absent main pad and one with an empty title are
// different cases: for Slack the first gives no text at all, the second "Slack" and a line break.
struct TooltipCase {
    const char* name;
    PadRecipePtr (*recipe)();
    std::string workspaceID;
    std::optional<std::string> mainPadTitle; // absent: no main pad
    std::string expected;
};

class Tooltips : public BuiltinRecipes, public ::testing::WithParamInterface<TooltipCase> {};

TEST_P(Tooltips, FromWorkspaceAndMainPadTitle) {
    const auto& c = GetParam();
    EXPECT_EQ(c.recipe()->funcGenTooltip()(c.workspaceID, c.mainPadTitle), c.expected);
}

// Slack removes "Slack | " wherever it occurs, so "Slack | general | Acme Slack | x" becomes
// "general | Acme x". An unknown workspace shows the recipe title twice and ignores the pad title.
// Gmail puts the pad title unchanged under its own, and the index page has a fixed text that needs
// no pad.
INSTANTIATE_TEST_SUITE_P(
    Builtins, Tooltips,
    ::testing::Values(
        TooltipCase{"SlackUnknownIgnoresTitle", slackRecipe, "__UNKNOWNWKSPC__SLACK.COM__3", "ignored", "Slack\nSlack"},
        TooltipCase{"SlackDropsEveryPrefix", slackRecipe, "SLACK.COM__acme", "Slack | general | Acme Slack | x",
                    "Slack\ngeneral | Acme x"},
        TooltipCase{"SlackEmptyTitle", slackRecipe, "SLACK.COM__empty", "", "Slack\n"},
        TooltipCase{"SlackNoMainPad", slackRecipe, "SLACK.COM__gone", std::nullopt, ""},
        TooltipCase{"GmailDefault", gmailRecipe, "MAIL.GOOGLE.COM_4", "Inbox (3)", "Gmail\nInbox (3)"},
        TooltipCase{"IndexPageFixed", indexPageRecipe, "_____indexPage", std::nullopt, "+ Add New Space"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuiltinRecipes, SlackFunctionsReadTheRecipeWhenCalled) {
    // A fresh set, because changing the title on the shared recipe would leak into the other
    // tests. Index 0 is Slack, as the order test fixes.
    auto fresh = makeBuiltinRecipes()[0];
    fresh->title = "Chat";
    // The title was changed after the recipe was built, so "Chat" can appear only if the function
    // looks it up at call time and holds no earlier copy.
    EXPECT_EQ(fresh->funcGenTooltip()("__UNKNOWNWKSPC__SLACK.COM__1", std::nullopt), "Chat\nChat");
    EXPECT_EQ(slackRecipe()->funcGenTooltip()("__UNKNOWNWKSPC__SLACK.COM__1", std::nullopt), "Slack\nSlack");
}

TEST(IndexPageAddress, FileAddressOfTheResource) {
    test::TempDir dir;
    // Has to run before the file is created: a directory without the page gives nullopt, not an
    // address that leads nowhere.
    EXPECT_EQ(indexPageURLIn(dir.path()), std::nullopt);
    // The subdirectory must exist before the file can be written into it.
    g_mkdir_with_parents((dir.path() + "/IndexPage").c_str(), 0700);
    test::writeFile(dir.file("IndexPage/index.html"), "<!doctype html>");
    EXPECT_EQ(indexPageURLIn(dir.path()), "file://" + dir.path() + "/IndexPage/index.html");
}

} // namespace
