/*
 * Builds the table of built-in sites, each as a PadRecipe holding its title, id, icon, start
 * address, look, address rules and callbacks. One builder per site fills a recipe, most of them
 * starting from makeRecipe or plainSite. The accessors such as slackRecipe keep one shared object
 * per site, while makeBuiltinRecipes runs the builders again for fresh ones. The functions at the
 * end are the callbacks the builders attach: they make workspace ids, tooltips and start
 * addresses, and rewrite addresses. They depend on a few shared prefixes, so ids made by one are
 * recognised by the others.
 */
#include "recipes/BuiltinRecipes.hpp"

#include "platform/GOwned.hpp"
#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/Resources.hpp"
#include "recipes/RecipeScripts.hpp"
#include "recipes/RecipeText.hpp"

#include <glib.h>

#include <cstdlib>

namespace tav {
namespace {

// Most of the domain constants serve both as recipe id and as part of addresses, so changing one
// changes both. Gmail keeps the two apart: kGmailID is the id and kGoogleMailHost goes into the
// address, though their text is the same.
constexpr const char* kSlackDomain = "slack.com";
constexpr const char* kSlackStaticHost = "a.slack-edge.com";
constexpr const char* kSlackAppHost = "app.slack.com";
constexpr const char* kSlackFileHost = "files.slack.com";
constexpr const char* kMessengerDomain = "messenger.com";
constexpr const char* kMessengerStaticHost = "static.xx.fbcdn.net";
constexpr const char* kWhatsappDomain = "whatsapp.com";
constexpr const char* kWhatsappWebHost = "web.whatsapp.com";
constexpr const char* kDiscordDomain = "discord.com";
constexpr const char* kGmailID = "mail.google.com";
constexpr const char* kGoogleStaticHost = "ssl.gstatic.com";
constexpr const char* kGoogleAccountHost = "accounts.google.com";
constexpr const char* kGoogleMailHost = "mail.google.com";
constexpr const char* kTodoistDomain = "todoist.com";
// The content-delivery host of Todoist's logo is not known; a wrong host only leaves the generic icon.
constexpr const char* kTodoistIconHost = "todoist.com";
constexpr const char* kOneDriveHost = "onedrive.live.com";
constexpr const char* kOneDriveStaticHost = "p.sfx.ms";
constexpr const char* kEvernoteDomain = "evernote.com";
constexpr const char* kNotionDomain = "notion.so";

// The colours are constants; one that does not parse is a programming error.
Rgba themeColor(const char* hex) {
    if (auto color = colorFromHex(hex)) return *color;
    log::critical(std::string("fatal: bad theme colour ") + hex);
    std::abort();
}

std::string https(const std::string& hostAndPath) { return "https://" + hostAndPath; }

std::string slackSigninAddress() { return https(std::string(kSlackAppHost) + "/signin"); }

// Covers action, condition, value and operator only. A rule that also rewrites the address needs
// its `urlCond.mod` set afterwards, as buildSlack does for the sign-in rule.
UrlRule rule(UrlActionType action, UrlConditionType type, std::optional<std::string> value = std::nullopt,
             UrlCondOp op = UrlCondOp::IfTrue) {
    UrlRule r;
    r.actionType = action;
    r.urlCond.op = op;
    r.urlCond.type = type;
    r.urlCond.value = std::move(value);
    return r;
}

PadRecipePtr makeRecipe(const std::string& title, const std::string& id, const std::string& icon,
                        const std::string& startAddress) {
    auto recipe = std::make_shared<PadRecipe>();
    recipe->title = title;
    recipe->id = id;
    recipe->icon = icon;
    // The address is captured by copy because the parameter is gone when the callback runs. The
    // callback ignores the workspace id, so every workspace starts at the same place. An empty
    // address leaves the callback as PadRecipe sets it up, for builders that assign their own.
    if (!startAddress.empty()) recipe->funcGetInitialURL = [startAddress](const std::string&) { return startAddress; };
    return recipe;
}

// Makes a domain match literally inside a regular expression: "slack.com" becomes "slack\.com".
// Only dots are escaped, so text with other special characters would keep their regex meaning.
std::string escapedDots(const std::string& domain) {
    std::string out;
    for (char c : domain) {
        if (c == '.') out += '\\';
        out += c;
    }
    return out;
}

PadRecipePtr buildSlack() {
    const std::string domain = kSlackDomain;
    // The start address is left empty because it depends on the workspace; slackInitialURL is
    // attached further down.
    auto recipe =
        makeRecipe("Slack", domain, https(std::string(kSlackStaticHost) + "/cebaa/img/icons/favicon-32.png"), "");
    recipe->allowZoom = true;
    recipe->defaultZoomValue = 1.0;
    recipe->themeBkgColor = themeColor("#3e113f");
    recipe->themeElemColor = Rgba::white();
    // Built apart from the list because it carries a modifier: slackSigninURLMod replaces whatever
    // followed the prefix, query included, with the bare sign-in address.
    UrlRule signin = rule(UrlActionType::OpenNewPad, UrlConditionType::StartWith, slackSigninAddress());
    signin.urlCond.mod = slackSigninURLMod;
    recipe->urlRules = {
        rule(UrlActionType::Ignore, UrlConditionType::StartWith, "slack://"),
        rule(UrlActionType::Download, UrlConditionType::StartWith, https(std::string(kSlackFileHost) + "/")),
        // The unescaped dots of these two patterns are intended: they only choose between rules that all
        // keep the address in the pad.
        rule(UrlActionType::OpenNewPad, UrlConditionType::RegexRange, "^https://.*." + domain + "/calls/.*$"),
        signin,
        rule(UrlActionType::OpenLocal, UrlConditionType::RegexRange, "^https://.*." + domain + "/$"),
        rule(UrlActionType::OpenLocal, UrlConditionType::StartWith, https(std::string(kSlackAppHost) + "/client/")),
        rule(UrlActionType::OpenLocal, UrlConditionType::RegexRange,
             R"(^https:\/\/[a-zA-Z0-9\.]+\.)" + escapedDots(domain) + R"(\/.+\?redir.+$)"),
        rule(UrlActionType::Default, UrlConditionType::AnyCond),
    };
    // The callbacks are stored in the recipe itself, so capturing the shared pointer would make a
    // cycle and the recipe would never be freed. The raw pointer is valid as long as the recipe
    // lives; callbacks copied out of it must not outlive it.
    PadRecipe* self = recipe.get();
    recipe->funcGenTooltip() = [self](const std::string& w, const std::optional<std::string>& t) {
        return slackGenTooltip(*self, w, t);
    };
    recipe->funcGetNewWorkspaceID() = [self](RandomSource& random) { return slackNewWorkspaceID(*self, random); };
    recipe->funcGetInitialURL = [self](const std::string& w) { return slackInitialURL(*self, w); };
    recipe->recipeScript = slackRecipeScript();
    return recipe;
}

PadRecipePtr buildMessenger() {
    const std::string domain = kMessengerDomain;
    auto recipe =
        makeRecipe("Messenger", domain, https(std::string(kMessengerStaticHost) + "/rsrc.php/y7/r/O6n_HQxozp9.ico"),
                   "https://www." + domain + "/");
    recipe->allowZoom = true;
    recipe->defaultZoomValue = 1.0;
    recipe->allowTransparency = true;
    recipe->defaultAlphaValue = 1.0;
    recipe->urlRules = {UrlRule{}};
    recipe->funcGetNewWorkspaceID() = messengerNewWorkspaceID;
    recipe->recipeScript = messengerRecipeScript();
    return recipe;
}

PadRecipePtr buildWhatsapp() {
    auto recipe = makeRecipe("Whatsapp", kWhatsappDomain, https(std::string(kWhatsappWebHost) + "/favicon-64x64.ico"),
                             https(std::string(kWhatsappWebHost) + "/"));
    recipe->workspaceCookie = true;
    return recipe;
}

PadRecipePtr buildDiscord() {
    const std::string domain = kDiscordDomain;
    auto recipe = makeRecipe("Discord", domain, https(domain + "/assets/07dca80a102d4149e9736d4b162cff6f.ico"),
                             https(domain + "/login"));
    recipe->allowZoom = true;
    recipe->defaultZoomValue = 1.0;
    recipe->allowTransparency = true;
    recipe->defaultAlphaValue = 1.0;
    // Both sides of the origin-domain test lead to the external browser, unlike buildGoogle, which
    // keeps its own domain in the pad and opens a new pad for others.
    recipe->urlRules = {
        rule(UrlActionType::OpenExternalBrowser, UrlConditionType::WithinOriginDomain),
        rule(UrlActionType::OpenExternalBrowser, UrlConditionType::OutOriginDomain),
    };
    recipe->funcGetNewWorkspaceID() = discordNewWorkspaceID;
    return recipe;
}

PadRecipePtr buildGmail() {
    // The mail address is put into `continue` unescaped. That works because it holds no "&" of its
    // own; with one, the rest of it would be read as further parameters of the AddSession address,
    // as `service=mail` is meant to be.
    return makeRecipe("Gmail", kGmailID,
                      https(std::string(kGoogleStaticHost) + "/ui/v1/icons/mail/images/favicon5.ico"),
                      https(std::string(kGoogleAccountHost) + "/AddSession?hl=en&continue=https://" + kGoogleMailHost +
                            "/mail&service=mail"));
}

PadRecipePtr plainSite(const std::string& title, const std::string& domain) {
    return makeRecipe(title, domain, https(domain + "/favicon.ico"), https(domain));
}

PadRecipePtr buildGoogle() {
    auto recipe = plainSite("Google", "google.com");
    recipe->urlRules = {
        rule(UrlActionType::OpenLocal, UrlConditionType::WithinOriginDomain),
        rule(UrlActionType::OpenNewPad, UrlConditionType::OutOriginDomain),
    };
    return recipe;
}

PadRecipePtr buildBing() {
    auto recipe = plainSite("Bing", "bing.com");
    recipe->prefUserAgent = "Edge";
    return recipe;
}

PadRecipePtr buildTrello() { return plainSite("Trello", "trello.com"); }

PadRecipePtr buildAsana() {
    auto recipe = plainSite("Asana", "asana.com");
    recipe->themeBkgColor = themeColor("#151b26");
    recipe->themeElemColor = Rgba::white();
    return recipe;
}

PadRecipePtr buildHangouts() {
    const std::string host = "hangouts.google.com";
    return makeRecipe("Hangout", host, https(host + "/favicon.ico"), https(host + "/"));
}

PadRecipePtr buildTodoist() {
    const std::string domain = kTodoistDomain;
    auto recipe = makeRecipe("Todoist", domain, https(std::string(kTodoistIconHost) + "/logo_256-47cb98.png"),
                             https(domain + "/app"));
    recipe->urlRules = {
        rule(UrlActionType::OpenExternalBrowser, UrlConditionType::StartWith, https(domain + "/"), UrlCondOp::IfFalse),
        rule(UrlActionType::OpenExternalBrowser, UrlConditionType::WithinOriginDomain),
        rule(UrlActionType::OpenExternalBrowser, UrlConditionType::OutOriginDomain),
    };
    return recipe;
}

PadRecipePtr buildOneDrive() {
    const std::string host = kOneDriveHost;
    auto recipe =
        makeRecipe("Microsoft OneDrive", host, https(std::string(kOneDriveStaticHost) + "/images/favicon.ico"),
                   https(host + "/about/signin/"));
    recipe->funcGetWorkspaceIDFromURL = oneDriveWorkspaceIDFromURL;
    return recipe;
}

PadRecipePtr buildIndexPage() {
    // Icon and start address are empty: the page is a local file, and indexPageInitialURL looks it
    // up when the address is asked for, not when the recipe is built.
    auto recipe = makeRecipe("IndexPage", kIndexPageRecipeID, "", "");
    recipe->defaultZoomValue = 1.0;
    recipe->allowTransparency = true;
    recipe->funcGetNewWorkspaceID() = indexPageNewWorkspaceID;
    recipe->funcGenTooltip() = indexPageTooltip;
    recipe->funcGetInitialURL = indexPageInitialURL;
    return recipe;
}

PadRecipePtr buildEvernote() {
    const std::string domain = kEvernoteDomain;
    auto recipe =
        makeRecipe("Evernote", domain, https(domain + "/favicon.ico"), "https://www." + domain + "/Login.action");
    // The outbound prefix has its own rule because such an address is only a wrapper around the
    // real target. The modifier below tests for the same prefix, so the two must keep using one
    // constant.
    recipe->urlRules = {
        rule(UrlActionType::OpenLocal, UrlConditionType::StartWith, kEvernoteOutboundPrefix),
        rule(UrlActionType::OpenLocal, UrlConditionType::WithinOriginDomain),
        rule(UrlActionType::OpenNewPad, UrlConditionType::OutOriginDomain),
    };
    UrlMod unwrap;
    unwrap.type = UrlModType::Function;
    unwrap.value = "";
    unwrap.value2 = "";
    unwrap.funcVal = evernoteUnwrapRedirect;
    // Only the condition of this rule is used; the Default action is thrown away with the
    // temporary.
    unwrap.urlCond = rule(UrlActionType::Default, UrlConditionType::StartWith, kEvernoteOutboundPrefix).urlCond;
    recipe->urlMods = {unwrap};
    return recipe;
}

PadRecipePtr buildNotion() {
    const std::string domain = kNotionDomain;
    return makeRecipe("Notion", domain, "https://www." + domain + "/images/favicon.ico",
                      "https://www." + domain + "/login");
}

using Builder = PadRecipePtr (*)();
// Same sites in the same order as the list in builtinRecipes. A new site has to be entered in
// both, or the shared and the fresh lists differ.
constexpr Builder kBuilders[] = {buildSlack,   buildMessenger, buildWhatsapp,  buildDiscord,  buildGmail,
                                 buildGoogle,  buildBing,      buildTrello,    buildAsana,    buildHangouts,
                                 buildTodoist, buildOneDrive,  buildIndexPage, buildEvernote, buildNotion};

} // namespace

// This and the accessors below build their recipe at the first call; C++ makes that initialisation
// happen once even with several threads. Later calls return the same object, so a change made
// through one pointer is seen by every holder.
PadRecipePtr slackRecipe() {
    static const PadRecipePtr r = buildSlack();
    return r;
}
PadRecipePtr messengerRecipe() {
    static const PadRecipePtr r = buildMessenger();
    return r;
}
PadRecipePtr whatsappRecipe() {
    static const PadRecipePtr r = buildWhatsapp();
    return r;
}
PadRecipePtr discordRecipe() {
    static const PadRecipePtr r = buildDiscord();
    return r;
}
PadRecipePtr gmailRecipe() {
    static const PadRecipePtr r = buildGmail();
    return r;
}
PadRecipePtr googleRecipe() {
    static const PadRecipePtr r = buildGoogle();
    return r;
}
PadRecipePtr bingRecipe() {
    static const PadRecipePtr r = buildBing();
    return r;
}
PadRecipePtr trelloRecipe() {
    static const PadRecipePtr r = buildTrello();
    return r;
}
PadRecipePtr asanaRecipe() {
    static const PadRecipePtr r = buildAsana();
    return r;
}
PadRecipePtr hangoutsRecipe() {
    static const PadRecipePtr r = buildHangouts();
    return r;
}
PadRecipePtr todoistRecipe() {
    static const PadRecipePtr r = buildTodoist();
    return r;
}
PadRecipePtr oneDriveRecipe() {
    static const PadRecipePtr r = buildOneDrive();
    return r;
}
PadRecipePtr indexPageRecipe() {
    static const PadRecipePtr r = buildIndexPage();
    return r;
}
PadRecipePtr evernoteRecipe() {
    static const PadRecipePtr r = buildEvernote();
    return r;
}
PadRecipePtr notionRecipe() {
    static const PadRecipePtr r = buildNotion();
    return r;
}

// Hands out the shared objects of the accessors, in a new vector each time.
std::vector<PadRecipePtr> builtinRecipes() {
    return {slackRecipe(),   messengerRecipe(), whatsappRecipe(),  discordRecipe(),  gmailRecipe(),
            googleRecipe(),  bingRecipe(),      trelloRecipe(),    asanaRecipe(),    hangoutsRecipe(),
            todoistRecipe(), oneDriveRecipe(),  indexPageRecipe(), evernoteRecipe(), notionRecipe()};
}

// Runs every builder again, so the caller gets recipes of its own and can change them without
// touching the shared ones.
std::vector<PadRecipePtr> makeBuiltinRecipes() {
    std::vector<PadRecipePtr> out;
    for (Builder build : kBuilders)
        out.push_back(build());
    return out;
}

std::string slackGenTooltip(const PadRecipe& recipe, const std::string& workspaceID,
                            const std::optional<std::string>& mainPadTitle) {
    // A workspace that still has a placeholder id gets the recipe's title on both lines, whatever
    // the pad's title is. Otherwise a missing title gives an empty tooltip, and "Slack | general"
    // gives "Slack" over "general".
    if (workspaceID.starts_with(kUnknownWorkspacePrefix)) return recipe.title + "\n" + recipe.title;
    if (!mainPadTitle) return {};
    return recipe.title + "\n" + removingAll(*mainPadTitle, "Slack | ");
}

// The leading prefix marks the id as a placeholder, which slackGenTooltip and slackInitialURL test
// for. The random number is not compared with ids in use, so two calls can return the same id.
std::string slackNewWorkspaceID(const PadRecipe& recipe, RandomSource& random) {
    return std::string(kUnknownWorkspacePrefix) + upperCased(recipe.id.value_or("")) + "__" +
           std::to_string(random.uniformInt(0, 1000));
}

std::string slackInitialURL(const PadRecipe& recipe, const std::string& workspaceID) {
    if (workspaceID.empty() || workspaceID.starts_with(kUnknownWorkspacePrefix))
        return https(std::string(kSlackDomain) + "/signin?");
    return https(shownWorkspaceID(workspaceID, recipe.id.value_or("")) + "." + kSlackDomain);
}

std::string slackSigninURLMod(const std::string&) { return slackSigninAddress(); }

std::string messengerNewWorkspaceID(RandomSource& random) {
    return "MESSENGER_" + std::to_string(random.uniformInt(0, 1000));
}

std::string discordNewWorkspaceID(RandomSource& random) {
    return "DISCORD_" + std::to_string(random.uniformInt(0, 1000));
}

// Keeps the workspace id it is given; the address has no influence.
std::string oneDriveWorkspaceIDFromURL(const std::string& workspaceID, const std::string&) { return workspaceID; }

std::optional<std::string> indexPageURLIn(const std::string& resourceDirectory) {
    const std::string file = paths::join(resourceDirectory, "IndexPage/index.html");
    // Checked first because g_filename_to_uri only converts the name and would give an address for
    // a missing file too. The conversion itself fails on a relative path, which also ends in no
    // value.
    if (!g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR)) return std::nullopt;
    const GChars uri(g_filename_to_uri(file.c_str(), nullptr, nullptr));
    if (!uri) return std::nullopt;
    return std::string(uri.get());
}

std::string indexPageInitialURL(const std::string&) {
    if (auto url = indexPageURLIn(resources::directory())) return *url;
    // The index page is part of the program; without it there is nothing to show.
    log::critical("fatal: " + resources::path("IndexPage/index.html"));
    std::abort();
}

// Uses no random number: every index page gets the same workspace id, which is also the recipe id.
std::string indexPageNewWorkspaceID(RandomSource&) { return kIndexPageRecipeID; }

std::string indexPageTooltip(const std::string&, const std::optional<std::string>&) {
    return "+ " + localized("Add New Space");
}

std::string evernoteUnwrapRedirect(const std::string& address) {
    const std::string stripped = removingAll(address, kEvernoteOutboundPrefix);
    const GChars decoded(g_uri_unescape_string(stripped.c_str(), nullptr));
    // GLib returns null for a malformed escape such as "%zz" and for an escaped NUL, "%00". The
    // address then stays as it came, still wrapped.
    if (!decoded) return address;
    // Decoding can produce any bytes: "%FF" decodes without error but is not valid UTF-8, so the
    // test below has to run on the decoded text.
    const std::string out = decoded.get();
    // Only an address the browser or pad can safely open replaces the original.
    if (!g_utf8_validate(out.c_str(), static_cast<gssize>(out.size()), nullptr) || !isHttpURL(out)) return address;
    return out;
}

} // namespace tav
