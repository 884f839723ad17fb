// Rule types and the condition evaluator: every condition kind with both ops, raw values, recipe defaults.
#include "RecipeTestSupport.hpp"

#include "recipes/PadRecipe.hpp"
#include "recipes/UrlConditionEvaluator.hpp"

#include <gtest/gtest.h>

#include <regex>

using namespace tav;

namespace {

// One row of the evaluator's table: a condition, the address it is asked about, the page the user
// is on, and whether the condition should hold.
struct ConditionCase {
    const char* name;
    UrlConditionType type;
    UrlCondOp op;
    // Unset for the kinds that compare no text, and in one row for a kind that needs it.
    std::optional<std::string> value;
    std::string address;
    // Unset stands for no page to compare with, which matters to the two origin-domain kinds.
    std::optional<std::string> currentPage;
    bool holds;
};

class ConditionTable : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionTable, Holds) {
    const auto& c = GetParam();
    UrlCondition condition;
    condition.type = c.type;
    condition.op = c.op;
    condition.value = c.value;
    EXPECT_EQ(evaluateUrlCondition(c.address, condition, c.currentPage), c.holds);
}

using T = UrlConditionType;
// Short names that keep each table row readable; IfFalse asks for the opposite of the text match.
constexpr auto True = UrlCondOp::IfTrue;
constexpr auto False = UrlCondOp::IfFalse;
const std::string kPage = "https://a.example.com/page";

INSTANTIATE_TEST_SUITE_P(
    Kinds, ConditionTable,
    ::testing::Values(
        ConditionCase{"AnyTrue", T::AnyCond, True, std::nullopt, "https://x.test/", kPage, true},
        ConditionCase{"AnyFalseNeverHolds", T::AnyCond, False, std::nullopt, "https://x.test/", kPage, false},
        ConditionCase{"StartWithTrue", T::StartWith, True, "https://x.test/", "https://x.test/a", kPage, true},
        ConditionCase{"StartWithMiss", T::StartWith, True, "https://x.test/", "http://x.test/a", kPage, false},
        ConditionCase{"StartWithFalseInverts", T::StartWith, False, "https://x.test/", "https://y.test/", kPage, true},
        ConditionCase{"ContainsTrue", T::Contains, True, "/calls/", "https://x.test/calls/1", kPage, true},
        ConditionCase{"ContainsFalseInverts", T::Contains, False, "/calls/", "https://x.test/calls/1", kPage, false},
        ConditionCase{"EqualsExact", T::Equals, True, "https://x.test/", "https://x.test/", kPage, true},
        ConditionCase{"EqualsNotPrefix", T::Equals, True, "https://x.test/", "https://x.test/a", kPage, false},
        ConditionCase{"EqualsFalseInverts", T::Equals, False, "https://x.test/", "https://x.test/a", kPage, true},
        ConditionCase{"RegexAnywhere", T::RegexRange, True, "calls/[0-9]+", "https://x.test/calls/42?x", kPage, true},
        ConditionCase{"RegexAnchored", T::RegexRange, True, "^calls", "https://x.test/calls/42", kPage, false},
        ConditionCase{"RegexCaseSensitive", T::RegexRange, True, "CALLS", "https://x.test/calls", kPage, false},
        ConditionCase{"RegexFalseInverts", T::RegexRange, False, "^https://", "http://x.test/", kPage, true},
        ConditionCase{"BrokenRegexNeverHolds", T::RegexRange, False, "(unclosed", "https://x.test/", kPage, false},
        ConditionCase{"TextKindWithoutValue", T::StartWith, False, std::nullopt, "https://x.test/", kPage, false},
        ConditionCase{"WithinSameDomain", T::WithinOriginDomain, True, std::nullopt, "https://b.example.com/", kPage,
                      true},
        ConditionCase{"WithinIgnoresOp", T::WithinOriginDomain, False, std::nullopt, "https://b.example.com/", kPage,
                      true},
        ConditionCase{"WithinOtherDomain", T::WithinOriginDomain, True, std::nullopt, "https://other.test/", kPage,
                      false},
        ConditionCase{"WithinWithoutPage", T::WithinOriginDomain, True, std::nullopt, "https://b.example.com/",
                      std::nullopt, false},
        ConditionCase{"OutOtherDomain", T::OutOriginDomain, True, std::nullopt, "https://other.test/", kPage, true},
        ConditionCase{"OutIgnoresOp", T::OutOriginDomain, False, std::nullopt, "https://b.example.com/", kPage, false},
        ConditionCase{"OutWithoutPage", T::OutOriginDomain, True, std::nullopt, "https://b.example.com/", std::nullopt,
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// The greedy part first runs over all 200,000 letters to the end and then has to back up to find
// the host's tail. A matcher that recurses for each character could run out of stack here, so this
// guards the choice of regex engine as well as the answer.
TEST(UrlCondition, LongAddressWithGreedyPatternDoesNotOverflow) {
    UrlCondition condition{.type = UrlConditionType::RegexRange, .value = "^https://.*.slack.com/$"};
    const std::string address = "https://" + std::string(200000, 'a') + ".slack.com/";
    // The text kinds do not need a current page, so none is given.
    EXPECT_TRUE(evaluateUrlCondition(address, condition, std::nullopt));
}

// No setup, as in the program, which once compared bare hosts and sent sign-in subdomains out of the pad.
TEST(UrlCondition, SubdomainsAreOneSiteWithoutAnySetup) {
    const UrlCondition within{.type = UrlConditionType::WithinOriginDomain};
    EXPECT_TRUE(evaluateUrlCondition("https://Example.com/a", within, "https://example.com/b"));
    // Neither host is a parent of the other; they match through the shared root example.com.
    EXPECT_TRUE(evaluateUrlCondition("https://a.example.com/", within, "https://b.example.com/"));
    EXPECT_TRUE(evaluateUrlCondition("https://accounts.example.co.uk/", within, "https://mail.example.co.uk/"));
    // Identical addresses are not enough: a file address has no registrable domain.
    EXPECT_FALSE(evaluateUrlCondition("file:///a", within, "file:///a"));
}

TEST(RecipeEnums, RawValues) {
    EXPECT_EQ(urlCondOpFromRaw(0), UrlCondOp::IfFalse);
    EXPECT_EQ(urlCondOpFromRaw(1), UrlCondOp::IfTrue);
    // A number outside the two known ones gives no value, instead of being cast into the enum.
    EXPECT_EQ(urlCondOpFromRaw(2), std::nullopt);
    EXPECT_EQ(fromRaw<UrlActionType>("OpenExternalBrowserWithNewPad"), UrlActionType::OpenExternalBrowserWithNewPad);
    // Raw names are compared as spelled, so this all-lower-case text names no action.
    EXPECT_EQ(fromRaw<UrlActionType>("openlocal"), std::nullopt);
    // Each kind goes to its text and back. The list is written out by hand, so a new kind has to
    // be added here to be covered.
    for (auto type :
         {T::AnyCond, T::StartWith, T::Contains, T::RegexRange, T::Equals, T::WithinOriginDomain, T::OutOriginDomain})
        EXPECT_EQ(fromRaw<UrlConditionType>(toRaw(type)), type);
    EXPECT_EQ(toRaw(PadInitialPageType::Local), "Local");
    EXPECT_EQ(fromRaw<PadInitialPageType>("Web"), PadInitialPageType::Web);
    EXPECT_EQ(fromRaw<UrlModType>("Regex"), UrlModType::Regex);
}

class PadRecipeDefaults : public ::testing::Test {};

TEST_F(PadRecipeDefaults, FreshRecipe) {
    PadRecipe recipe;
    // An assertion that stops the test, since the next line reads the first rule.
    ASSERT_EQ(recipe.urlRules.size(), 1u);
    const auto& rule = recipe.urlRules[0];
    EXPECT_EQ(rule.actionType, UrlActionType::Default);
    EXPECT_EQ(rule.urlCond.op, UrlCondOp::IfTrue);
    EXPECT_EQ(rule.urlCond.type, UrlConditionType::AnyCond);
    EXPECT_FALSE(rule.urlCond.value);
    // A rule without a rewrite of its own hands the address back unchanged, query included.
    EXPECT_EQ(rule.urlCond.mod("https://x.test/?a"), "https://x.test/?a");
    EXPECT_TRUE(recipe.urlMods.empty());
    EXPECT_TRUE(recipe.jsMods.empty());
    EXPECT_TRUE(recipe.cssMods.empty());
    EXPECT_EQ(recipe.prefUserAgent, "Safari");
    EXPECT_EQ(recipe.iconWeight, 0);
    // The parentheses are for the macro, which would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ(recipe.minimumMainPadSize, (Size{400, 300}));
    EXPECT_EQ(recipe.minimumSubPadSize, (Size{548, 400}));
    EXPECT_EQ(recipe.maximumMainPadSize, (Size{0, 0}));
    EXPECT_EQ(recipe.themeBkgColor, Rgba::white());
    EXPECT_EQ(recipe.themeElemColor, Rgba::black());
    EXPECT_TRUE(recipe.webviewMutable);
    EXPECT_EQ(recipe.initialPageType, PadInitialPageType::Web);
    EXPECT_EQ(recipe.funcGetInitialURL("W"), "");
    // The id passed in comes back, although the address has nothing to do with it.
    EXPECT_EQ(recipe.funcGetWorkspaceIDFromURL("W_1", "https://x.test/"), "W_1");
}

TEST_F(PadRecipeDefaults, NewWorkspaceIDCoversBothEndsAndReadsIdAtCallTime) {
    PadRecipe recipe;
    recipe.id = "straße.de";
    // The generator is made while the id is still the German one and used again after the id
    // changes, so it must look the id up on each call and not keep a copy.
    auto newID = recipe.funcGetNewWorkspaceID();
    // Starting at -1, outside the expected range, shows that the bounds seen below were really
    // passed to the random source.
    int low = -1, high = -1;
    test::FixedRandom lowest(0, &low, &high);
    EXPECT_EQ(newID(lowest), "STRASSE.DE_0");
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100000);
    // 100000 is both the upper bound asked for and a number that may be drawn, so the range
    // includes its end and ids can have six digits.
    test::FixedRandom highest(100000);
    recipe.id = "example.com";
    EXPECT_EQ(newID(highest), "EXAMPLE.COM_100000");
    const auto system = makeSystemRandomSource();
    // The real source's number cannot be foreseen, so only the form is checked: the upper-cased
    // id, one underscore, then digits.
    EXPECT_TRUE(std::regex_match(recipe.funcGetNewWorkspaceID()(*system), std::regex("^EXAMPLE\\.COM_(\\d+)$")));
}

TEST_F(PadRecipeDefaults, TooltipFollowsMainPad) {
    PadRecipe recipe;
    recipe.title = "Site";
    auto tooltip = recipe.funcGenTooltip();
    // The pad's title goes on a second line under the recipe's title; an empty one leaves the
    // recipe's title alone, without a trailing line break.
    EXPECT_EQ(tooltip("W_1", "Inbox"), "Site\nInbox");
    EXPECT_EQ(tooltip("W_2", ""), "Site");
    // No title at all differs from an empty one: the whole tooltip is empty.
    EXPECT_EQ(tooltip("W_none", std::nullopt), "");
    // The function made before the renaming must show the new title.
    recipe.title = "Renamed";
    EXPECT_EQ(tooltip("W_1", "Inbox"), "Renamed\nInbox");
}

} // namespace
