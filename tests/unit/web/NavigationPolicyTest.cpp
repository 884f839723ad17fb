// The navigation and response decisions as tables: rule actions, schemes, modifiers, flags and site pairs.
#include "web/policy/NavigationPolicy.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Decides what becomes of a link click, a server response, a failed load and a page icon, each as
// a plain function of its arguments. A navigation row pairs an input, what was clicked and how,
// with a context, the records, rules and flags in force, and compares the whole outcome, so an
// unexpected extra effect fails too. Small builders start from an ordinary click on this page and
// change one thing each, and they can be nested. The link-site table sends new-window links
// through the same decision to test which addresses count as one site.
constexpr const char* kPage = "https://app.example.com/inbox";

// value stays empty for conditions that compare no text, such as AnyCond and the two origin
// conditions. No rewrite is set here; withMod adds it.
UrlRule rule(UrlActionType action, UrlConditionType type, std::optional<std::string> value = std::nullopt,
             UrlCondOp op = UrlCondOp::IfTrue) {
    UrlRule made;
    made.actionType = action;
    made.urlCond.type = type;
    made.urlCond.op = op;
    made.urlCond.value = std::move(value);
    return made;
}

// The suffix shows which address an outcome carries: with "#rewritten" it went through the rule's
// rewrite, without it the requested one was kept.
UrlRule withMod(UrlRule made) {
    made.urlCond.mod = [](const std::string& address) { return address + "#rewritten"; };
    return made;
}

// The defaults make a plain click: no Control, button 1, a target frame and a user gesture. Such a
// click skips the rules, so a row that wants them must change control, button or targetFrame;
// button 2 is the middle one.
NavigationInput link(std::string address, bool control = false, unsigned button = 1, bool targetFrame = true) {
    NavigationInput input;
    input.address = std::move(address);
    input.controlHeld = control;
    input.mouseButton = button;
    input.hasTargetFrame = targetFrame;
    input.userGesture = true;
    input.currentPageURL = kPage;
    return input;
}

// recordsPresent has to be set, because a context without records cancels the navigation. With an
// empty rule list a navigation that reaches the rules is allowed, so a cancel in such a row has
// another cause.
NavigationContext withRules(std::vector<UrlRule> rules) {
    NavigationContext context;
    context.recordsPresent = true;
    context.rules = std::move(rules);
    context.recipeID = "app.example.com";
    return context;
}

// An outcome left at its defaults stands for a cancelled navigation. The outcomes that set just
// openExternal, loadHere or openSubPad keep that default, so the engine's own navigation stops
// while the address is taken elsewhere.
NavigationOutcome cancel() { return {}; }
NavigationOutcome allow() { return {.decision = PolicyDecision::allow}; }
NavigationOutcome download() { return {.decision = PolicyDecision::download}; }
// byClick follows the input's user gesture: a mailto link followed by a script is still handed
// over, but not as the user's click.
NavigationOutcome opened(std::string address, bool byClick = true) {
    return {.openExternal = std::move(address), .openExternalByUserClick = byClick};
}

struct Row {
    const char* name;
    NavigationInput input;
    NavigationContext context;
    NavigationOutcome expected;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class Navigation : public testing::TestWithParam<Row> {};

TEST_P(Navigation, Decides) {
    const Row& row = GetParam();
    EXPECT_EQ(decideNavigation(row.input, row.context), row.expected);
}

// Makes it visible whether the rules were asked: this one matches everything and cancels, so an
// allowed navigation in a row that uses it cannot have gone through the rules.
const std::vector<UrlRule> kIgnoreAll = {rule(UrlActionType::Ignore, UrlConditionType::AnyCond)};
// Lies on another site than kPage, so OutOriginDomain holds for it and WithinOriginDomain does
// not.
const std::string kOther = "https://elsewhere.example.org/page";

// The rule underneath would cancel, so an address opened outside can come only from the flag.
NavigationContext flagged() {
    NavigationContext context = withRules(kIgnoreAll);
    context.openInBrowserFlag = true;
    return context;
}

// Unset and false both leave the decision to the rules; only true sends the address outside.
NavigationContext alwaysOutside(std::optional<bool> value) {
    NavigationContext context = withRules(kIgnoreAll);
    context.alwaysOpenExternal = value;
    return context;
}

// Keeps the address, button and gesture of a plain link click, so the different result comes from
// the kind alone.
NavigationInput ofKind(NavigationKind kind) {
    NavigationInput input = link(kOther);
    input.kind = kind;
    return input;
}

NavigationInput noGesture(NavigationInput input) {
    input.userGesture = false;
    return input;
}

NavigationInput withoutAddress(NavigationInput input) {
    input.address.reset();
    return input;
}

// Without a current page there is no origin to compare with, and each address then counts as
// outside it, even one on kPage's site.
NavigationInput onBlankPage(NavigationInput input) {
    input.currentPageURL.reset();
    return input;
}

NavigationOutcome restoresIcon() {
    NavigationOutcome outcome = allow();
    outcome.restoreIcon = true;
    return outcome;
}

// The decision sees a const context and cannot clear the one-shot flag itself; it asks for that
// through this field. A plain click leaves the field unset, so the flag waits for a later click.
NavigationOutcome consumed(NavigationOutcome outcome) {
    outcome.consumeFlag = true;
    return outcome;
}

// The same scheme can end differently: a plain blob or data click downloads, but with Control the
// blob opens outside and data passes on to the rules. The filter compares schemes exactly, so
// "HTTPS:" opens outside. In FirstMatchingRuleWins "nowhere" is not in the address, the second
// rule's prefix fits and opens a pad, and the third, which would cancel, is not reached. An
// IfFalse test on AnyCond cannot hold, so that row falls through to the allow given when no rule
// holds.
INSTANTIATE_TEST_SUITE_P(
    Rows, Navigation,
    testing::Values(
        // Records and navigation kinds.
        Row{"NoRecordsCancels", link(kOther), NavigationContext{}, cancel()},
        Row{"BackForwardAllowedAndRestoresIcon", ofKind(NavigationKind::backForward), withRules(kIgnoreAll),
            restoresIcon()},
        Row{"FormOrReloadAllowedWithoutRules", ofKind(NavigationKind::other), withRules(kIgnoreAll), allow()},
        // Plain clicks in the frame skip the rules.
        Row{"PlainHttpsClickAllowed", link(kOther), withRules(kIgnoreAll), allow()},
        Row{"PlainClickWithoutAddressAllowed", withoutAddress(link(kOther)), withRules(kIgnoreAll), allow()},
        Row{"PlainBlobDownloads", link("blob:https://app.example.com/1"), withRules(kIgnoreAll), download()},
        Row{"PlainDataDownloads", link("data:text/plain,hi"), withRules(kIgnoreAll), download()},
        Row{"PlainMailtoOpensOutside", link("mailto:a@example.com"), withRules(kIgnoreAll),
            opened("mailto:a@example.com")},
        Row{"ScriptMailtoHandedOverWithoutClick", noGesture(link("mailto:a@example.com")), withRules(kIgnoreAll),
            opened("mailto:a@example.com", false)},
        // Control, middle button and new windows go through the filter and the rules.
        Row{"ControlClickReachesRules", link(kOther, true), withRules(kIgnoreAll), cancel()},
        Row{"MiddleClickReachesRules", link(kOther, false, 2), withRules(kIgnoreAll), cancel()},
        Row{"NewWindowReachesRules", link(kOther, false, 1, false), withRules(kIgnoreAll), cancel()},
        Row{"ControlClickWithoutAddressCancels", withoutAddress(link(kOther, true)), withRules({}), cancel()},
        Row{"ControlBlobOpensOutside", link("blob:https://app.example.com/1", true), withRules(kIgnoreAll),
            opened("blob:https://app.example.com/1")},
        Row{"ControlDataPassesFilter", link("data:text/plain,hi", true), withRules({}), allow()},
        Row{"ControlTelOpensOutside", link("tel:123", true), withRules({}), opened("tel:123")},
        Row{"ControlJavascriptPassesFilter", link("javascript:void(0)", true), withRules({}), allow()},
        Row{"ControlAboutPassesFilter", link("about:blank", true), withRules({}), allow()},
        Row{"UppercaseSchemeFailsExactFilter", link("HTTPS://elsewhere.example.org/", true), withRules({}),
            opened("HTTPS://elsewhere.example.org/")},
        Row{"NoSchemeOpensOutside", link("just-text", true), withRules({}), opened("just-text")},
        // The one-shot flag and the workspace's choice come before the rules.
        Row{"FlagOpensOutsideAndIsConsumed", link(kOther, true), flagged(), consumed(opened(kOther))},
        Row{"FlagIgnoredByPlainClick", link(kOther), flagged(), allow()},
        Row{"AlwaysOutsideUnsetRulesDecide", link(kOther, true), alwaysOutside(std::nullopt), cancel()},
        Row{"AlwaysOutsideFalseRulesDecide", link(kOther, true), alwaysOutside(false), cancel()},
        Row{"AlwaysOutsideTrueOpensOutside", link(kOther, true), alwaysOutside(true), opened(kOther)},
        // One row per rule action; the rewrite applies to all but Download.
        Row{"RuleOpenExternal", link(kOther, true),
            withRules({withMod(rule(UrlActionType::OpenExternalBrowser, UrlConditionType::AnyCond))}),
            opened(kOther + "#rewritten")},
        Row{"RuleOpenExternalWithNewPad", link(kOther, true),
            withRules({withMod(rule(UrlActionType::OpenExternalBrowserWithNewPad, UrlConditionType::AnyCond))}),
            opened(kOther + "#rewritten")},
        Row{"RuleOpenLocal", link(kOther, true),
            withRules({withMod(rule(UrlActionType::OpenLocal, UrlConditionType::AnyCond))}),
            NavigationOutcome{.loadHere = kOther + "#rewritten"}},
        Row{"RuleOpenNewPad", link(kOther, true),
            withRules({withMod(rule(UrlActionType::OpenNewPad, UrlConditionType::AnyCond))}),
            NavigationOutcome{.openSubPad = kOther + "#rewritten"}},
        Row{"RuleDownloadKeepsRequestedAddress", link(kOther, true),
            withRules({withMod(rule(UrlActionType::Download, UrlConditionType::AnyCond))}), download()},
        Row{"RuleIgnore", link(kOther, true), withRules({rule(UrlActionType::Ignore, UrlConditionType::AnyCond)}),
            cancel()},
        Row{"RuleDefault", link(kOther, true), withRules({rule(UrlActionType::Default, UrlConditionType::AnyCond)}),
            allow()},
        // Rule order and conditions.
        Row{"AnyCondIfFalseNeverMatches", link(kOther, true),
            withRules({rule(UrlActionType::Ignore, UrlConditionType::AnyCond, std::nullopt, UrlCondOp::IfFalse)}),
            allow()},
        Row{"FirstMatchingRuleWins", link(kOther, true),
            withRules({rule(UrlActionType::Ignore, UrlConditionType::Contains, "nowhere"),
                       rule(UrlActionType::OpenNewPad, UrlConditionType::StartWith, "https://elsewhere."),
                       rule(UrlActionType::Ignore, UrlConditionType::AnyCond)}),
            NavigationOutcome{.openSubPad = kOther}},
        Row{"OutOriginDomainOpensPad", link(kOther, true),
            withRules({rule(UrlActionType::OpenLocal, UrlConditionType::WithinOriginDomain),
                       rule(UrlActionType::OpenNewPad, UrlConditionType::OutOriginDomain)}),
            NavigationOutcome{.openSubPad = kOther}},
        Row{"WithinOriginDomainLoadsHere", link("https://www.example.com/x", true),
            withRules({rule(UrlActionType::OpenLocal, UrlConditionType::WithinOriginDomain),
                       rule(UrlActionType::OpenNewPad, UrlConditionType::OutOriginDomain)}),
            NavigationOutcome{.loadHere = "https://www.example.com/x"}},
        Row{"NoCurrentPageIsOutsideTheOrigin", onBlankPage(link("https://www.example.com/x", true)),
            withRules({rule(UrlActionType::OpenLocal, UrlConditionType::WithinOriginDomain),
                       rule(UrlActionType::OpenNewPad, UrlConditionType::OutOriginDomain)}),
            NavigationOutcome{.openSubPad = "https://www.example.com/x"}},
        Row{"NoRuleHoldsAllows", link(kOther, true),
            withRules({rule(UrlActionType::Ignore, UrlConditionType::Equals, "https://other/")}), allow()}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// New-window links under a recipe's same-site / other-site rules. Nothing is set up first: the web view makes
// this very call.
struct SiteRow {
    const char* name;
    const char* page;
    const char* address;
    // Selects the expected field: true means the address loads here, false that it opens in a pad.
    bool sameSite;
};

void PrintTo(const SiteRow& row, std::ostream* out) { *out << row.name; }

class LinkSite : public testing::TestWithParam<SiteRow> {};

TEST_P(LinkSite, SameSiteLoadsHereOtherSiteOpensAPad) {
    const SiteRow& row = GetParam();
    // The missing target frame makes this a new-window link, which reaches the rules without
    // Control or the middle button.
    NavigationInput input = link(row.address, false, 1, false);
    input.currentPageURL = row.page;
    // The two conditions are opposites, so one of them holds in each row and the default allow for
    // unmatched addresses cannot hide a wrong site test.
    const NavigationContext context = withRules({rule(UrlActionType::OpenLocal, UrlConditionType::WithinOriginDomain),
                                                 rule(UrlActionType::OpenNewPad, UrlConditionType::OutOriginDomain)});
    const NavigationOutcome expected =
        row.sameSite ? NavigationOutcome{.loadHere = row.address} : NavigationOutcome{.openSubPad = row.address};
    EXPECT_EQ(decideNavigation(input, context), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, LinkSite,
    testing::Values(
        SiteRow{"GoogleSearchToAccounts", "https://www.google.com/search?q=a", "https://accounts.google.com/x", true},
        SiteRow{"BareToWww", "https://evernote.com/", "https://www.evernote.com/Login.action", true},
        SiteRow{"SubdomainsUnderCoUk", "https://mail.example.co.uk/inbox", "https://accounts.example.co.uk/", true},
        SiteRow{"NeighboursUnderCoUk", "https://example.co.uk/", "https://other.co.uk/", false},
        SiteRow{"OtherRegistrableDomain", "https://www.google.com/", "https://www.example.com/", false},
        SiteRow{"SameAddressOtherPort", "http://192.168.1.20:8080/a", "http://192.168.1.20:9090/b", true},
        SiteRow{"AddressToDomain", "http://192.168.1.20/", "https://example.com/", false},
        SiteRow{"FileHasNoSite", "file:///home/user/a.html", "file:///home/user/b.html", false},
        SiteRow{"WebToFile", "https://example.com/", "file:///home/user/a.html", false}),
    [](const testing::TestParamInfo<SiteRow>& info) { return std::string(info.param.name); });

struct ResponseRow {
    const char* name;
    ResponseInput input;
    PolicyDecision expected;
};

void PrintTo(const ResponseRow& row, std::ostream* out) { *out << row.name; }

class Response : public testing::TestWithParam<ResponseRow> {};

TEST_P(Response, Decides) { EXPECT_EQ(decideResponse(GetParam().input), GetParam().expected); }

// The inputs are given by position: whether the response came over HTTP, its Content-Disposition,
// whether the engine can show the type, and the MIME type. "attachment" counts in any case and
// with parameters after it, and it wins over a type that can be shown. HTML and a missing type are
// allowed even when marked as not showable, so that mark leads to a download for a type such as
// application/zip.
INSTANTIATE_TEST_SUITE_P(
    Rows, Response,
    testing::Values(
        ResponseRow{"AttachmentOnHtmlDownloads",
                    {true, "attachment; filename=a.html", true, "text/html"},
                    PolicyDecision::download},
        ResponseRow{"AttachmentAnyCaseDownloads", {true, "Attachment", true, "text/html"}, PolicyDecision::download},
        ResponseRow{"InlineDispositionShown", {true, "inline", true, "text/html"}, PolicyDecision::allow},
        ResponseRow{"UnshowableHtmlShown", {true, std::nullopt, false, "text/html"}, PolicyDecision::allow},
        ResponseRow{"NoMimeTypeShown", {true, std::nullopt, false, std::nullopt}, PolicyDecision::allow},
        ResponseRow{
            "UnshowableTypeDownloads", {true, std::nullopt, false, "application/zip"}, PolicyDecision::download},
        ResponseRow{"NonHttpSkipsHeaderTest", {false, "attachment", true, "text/plain"}, PolicyDecision::allow}),
    [](const testing::TestParamInfo<ResponseRow>& info) { return std::string(info.param.name); });

// 102 must be matched as a whole number: its neighbour 101 and 302, which ends in the same digits,
// still mark the page as errored, as does 0.
TEST(LoadFailure, OnlyPolicyInterruptionsAreIgnored) {
    EXPECT_FALSE(loadFailureMarksErrored(102));
    for (int code : {0, 101, 302, 404, -999})
        EXPECT_TRUE(loadFailureMarksErrored(code)) << code;
}

// Picks the entry with the greatest key not above the given length. With keys 0 and 2, length 3
// and length 2 both give key 2, and length 1 falls back to key 0. A sole key of 4 is deeper than
// length 3, so there is no icon to restore.
TEST(IconRestore, NearestShallowerEntryWins) {
    const std::map<int, std::string> cache = {{0, "a.ico"}, {2, "c.ico"}};
    EXPECT_EQ(iconForBackListLength(cache, 3), "c.ico");
    EXPECT_EQ(iconForBackListLength(cache, 2), "c.ico");
    EXPECT_EQ(iconForBackListLength(cache, 1), "a.ico");
    EXPECT_EQ(iconForBackListLength({{4, "d.ico"}}, 3), std::nullopt);
}

} // namespace
