// A page's new-window requests decided without the engine: the requested frame, the address rewrites and the
// rules table over action, empty or not, and the "open outside" choices.
#include "web/policy/NewWindowPolicy.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct FrameCase {
    const char* name;
    WindowFeatures features;
    Rect expected;
};
class NewWindowFrameTest : public testing::TestWithParam<FrameCase> {};
TEST_P(NewWindowFrameTest, RaisesSmallPositiveSizesAndIgnoresFixedWindows) {
    EXPECT_EQ(newWindowFrame(GetParam().features), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Features, NewWindowFrameTest,
                         testing::Values(FrameCase{"asGiven", {true, 40, 50, 640, 480}, {40, 50, 640, 480}},
                                         FrameCase{"smallRaised", {true, 40, 50, 120, 90}, {40, 50, 300, 200}},
                                         FrameCase{"zeroAndNegativeKept", {true, 40, 50, 0, -20}, {40, 50, 0, -20}},
                                         FrameCase{"notResizableIsZero", {false, 40, 50, 640, 480}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

UrlCondition contains(const std::string& text) {
    UrlCondition condition;
    condition.type = UrlConditionType::Contains;
    condition.value = text;
    return condition;
}

TEST(ApplyUrlMods, TheFirstRewriteThatHoldsAndGivesAnAddressWins) {
    UrlMod broken{.funcVal = [](const std::string&) { return std::string("not an address"); },
                  .urlCond = contains("redirect")};
    UrlMod unwrap{.funcVal = [](const std::string&) { return std::string("https://target.example/page"); },
                  .urlCond = contains("redirect")};
    UrlMod later{.funcVal = [](const std::string&) { return std::string("https://later.example/"); },
                 .urlCond = contains("redirect")};
    EXPECT_EQ(applyUrlMods({broken, unwrap, later}, "https://r.example/redirect?u=1", std::nullopt),
              "https://target.example/page");
    EXPECT_EQ(applyUrlMods({unwrap}, "https://r.example/plain", std::nullopt), "https://r.example/plain");
}

UrlRule ruleFor(UrlActionType action) {
    UrlRule rule;
    rule.actionType = action;
    return rule;
}

struct DecisionCase {
    const char* name;
    UrlActionType rule;
    const char* address;
    bool external;
    NewWindowAction expected;
};
class DecideNewWindowTest : public testing::TestWithParam<DecisionCase> {};
TEST_P(DecideNewWindowTest, FollowsTheRulesTable) {
    NewWindowContext context{.recordsPresent = true, .rules = {ruleFor(GetParam().rule)}};
    context.alwaysOpenExternal = GetParam().external;
    const auto outcome = decideNewWindow({.address = GetParam().address}, context);
    EXPECT_EQ(outcome.action, GetParam().expected);
    EXPECT_EQ(outcome.address, GetParam().address);
}
using A = UrlActionType;
using N = NewWindowAction;
INSTANTIATE_TEST_SUITE_P(
    Rules, DecideNewWindowTest,
    testing::Values(DecisionCase{"externalRule", A::OpenExternalBrowser, "https://x.example/", false, N::openExternal},
                    DecisionCase{"externalRuleEmpty", A::OpenExternalBrowser, "", false, N::subPad},
                    DecisionCase{"externalWithPad", A::OpenExternalBrowserWithNewPad, "https://x.example/", false,
                                 N::openExternalAndPad},
                    DecisionCase{"externalWithPadEmpty", A::OpenExternalBrowserWithNewPad, "", false, N::subPad},
                    DecisionCase{"newPad", A::OpenNewPad, "https://x.example/", false, N::subPad},
                    DecisionCase{"defaultEmpty", A::Default, "", false, N::subPad},
                    DecisionCase{"localAlwaysOutside", A::OpenLocal, "https://x.example/", true, N::openExternal},
                    DecisionCase{"newPadAlwaysOutside", A::OpenNewPad, "https://x.example/", true, N::openExternal},
                    DecisionCase{"emptyAlwaysOutsideCatches", A::Default, "", true, N::catcherPad},
                    DecisionCase{"download", A::Download, "https://x.example/f.zip", false, N::loadInOpener},
                    DecisionCase{"ignore", A::Ignore, "https://x.example/", false, N::nothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecideNewWindow, TheOneShotFlagSendsTheWindowOutsideAndIsUsedUpEvenWhenNothingOpens) {
    NewWindowContext context{.recordsPresent = true, .openInBrowserFlag = true, .rules = {ruleFor(A::OpenNewPad)}};
    auto outcome = decideNewWindow({.address = "https://x.example/"}, context);
    EXPECT_EQ(outcome.action, N::openExternal);
    EXPECT_TRUE(outcome.consumeFlag);

    context.rules = {ruleFor(A::Ignore)};
    outcome = decideNewWindow({.address = "https://x.example/"}, context);
    EXPECT_EQ(outcome.action, N::nothing);
    EXPECT_TRUE(outcome.consumeFlag);

    context.rules.clear();
    EXPECT_TRUE(decideNewWindow({.address = "https://x.example/"}, context).consumeFlag) << "no rule holds";
}

TEST(DecideNewWindow, MissingRecordsOrNoAddressOpenNothingAndKeepTheFlag) {
    NewWindowContext context{.recordsPresent = false, .openInBrowserFlag = true, .rules = {ruleFor(A::OpenNewPad)}};
    EXPECT_EQ(decideNewWindow({.address = "https://x.example/"}, context), NewWindowOutcome{});
    context.recordsPresent = true;
    EXPECT_EQ(decideNewWindow({.address = std::nullopt}, context), NewWindowOutcome{});
}

TEST(DecideNewWindow, AMainFrameTargetOpensNothingAfterTheRewriteAndFlag) {
    NewWindowContext context{.recordsPresent = true, .openInBrowserFlag = true, .rules = {ruleFor(A::OpenNewPad)}};
    const auto outcome = decideNewWindow({.address = "https://x.example/", .targetsMainFrame = true}, context);
    EXPECT_EQ(outcome.action, N::nothing);
    EXPECT_TRUE(outcome.consumeFlag);
}

} // namespace
