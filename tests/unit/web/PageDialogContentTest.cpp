// What the page's questions show and how the engine is answered, without a display: a table per dialog
// kind and per authentication scheme, and the client identity choice over encoded certificates.
#include "web/dialogs/PageDialogContent.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct ScriptCase {
    const char* name;
    PageDialogKind kind;
    std::optional<std::string> title;
    std::optional<std::string> defaultText;
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;
    bool workspaceIcon;
    bool textField;
    std::string text;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptDialogContent : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptDialogContent, Shows) {
    const ScriptCase& c = GetParam();
    const PageDialogContent content = scriptDialogContent(c.kind, c.title, "<b>page says</b> %s", c.defaultText);
    EXPECT_EQ(content.messageText, c.messageText);
    EXPECT_EQ(content.informativeText, c.informativeText);
    EXPECT_EQ(content.buttons, c.buttons);
    EXPECT_EQ(content.workspaceIcon, c.workspaceIcon);
    EXPECT_EQ(content.textField, c.textField);
    EXPECT_EQ(content.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptDialogContent,
    testing::Values(ScriptCase{"AlertWithTitle",
                               PageDialogKind::alert,
                               "Inbox",
                               std::nullopt,
                               "Inbox",
                               "<b>page says</b> %s",
                               {"OK"},
                               true,
                               false,
                               ""},
                    ScriptCase{"AlertWithoutTitle",
                               PageDialogKind::alert,
                               std::nullopt,
                               std::nullopt,
                               "",
                               "<b>page says</b> %s",
                               {"OK"},
                               true,
                               false,
                               ""},
                    ScriptCase{"Confirm",
                               PageDialogKind::confirm,
                               "Inbox",
                               std::nullopt,
                               "Inbox",
                               "<b>page says</b> %s",
                               {"OK", "Cancel"},
                               true,
                               false,
                               ""},
                    ScriptCase{"PromptWithDefault",
                               PageDialogKind::prompt,
                               "Inbox",
                               "draft",
                               "Inbox",
                               "<b>page says</b> %s",
                               {"Submit", "Cancel"},
                               true,
                               true,
                               "draft"},
                    ScriptCase{"PromptWithoutDefault",
                               PageDialogKind::prompt,
                               "Inbox",
                               std::nullopt,
                               "Inbox",
                               "<b>page says</b> %s",
                               {"Submit", "Cancel"},
                               true,
                               true,
                               ""},
                    // The page's own message is not shown: it could make leaving look like staying.
                    ScriptCase{"BeforeUnloadShowsTitleNotMessage",
                               PageDialogKind::beforeUnload,
                               "Inbox",
                               std::nullopt,
                               "Inbox",
                               "Are you sure you want to leave this page?",
                               {"Leave Page", "Stay on Page"},
                               false,
                               false,
                               ""}));

// A page can hand over megabytes; what reaches a label is cut, whole characters kept, the cut marked.
TEST(ScriptDialogContentBound, TextsPastTheirBoundAreCutAndMarked) {
    const std::string huge(5'000'000, 'x');
    const std::string title = std::string(kDialogTitleCharacters - 1, 't') + "\u00e9\u00e9";
    const PageDialogContent alert = scriptDialogContent(PageDialogKind::alert, title, huge, std::nullopt);
    EXPECT_EQ(alert.informativeText, std::string(kDialogMessageCharacters - 1, 'x') + "\u2026");
    EXPECT_EQ(alert.messageText, std::string(kDialogTitleCharacters - 1, 't') + "\u2026");

    const std::string fits(kDialogMessageCharacters, 'y');
    EXPECT_EQ(scriptDialogContent(PageDialogKind::confirm, "Inbox", fits, std::nullopt).informativeText, fits);

    const PageDialogContent credentials = credentialDialogContent(huge, huge, true, std::nullopt, std::nullopt);
    EXPECT_EQ(credentials.messageText.size(), kDialogTitleCharacters - 1 + 3);
    EXPECT_EQ(credentials.hostLine, "The proxy " + std::string(kDialogTitleCharacters - 1, 'x') + "\u2026");
}

TEST(CredentialDialogContent, TitleOrFallbackFieldsAndTheAskingHost) {
    const PageDialogContent untitled = credentialDialogContent(std::nullopt, "intranet.example", false, "ann", "pw");
    EXPECT_EQ(untitled.messageText, "Authentication Required");
    EXPECT_EQ(untitled.informativeText, "Enter your username and password");
    EXPECT_EQ(untitled.buttons, (std::vector<std::string>{"Submit", "Cancel"}));
    EXPECT_EQ(untitled.userPlaceholder, "Enter username");
    EXPECT_EQ(untitled.passwordPlaceholder, "Enter password");
    EXPECT_EQ(untitled.user, "ann");
    EXPECT_EQ(untitled.password, "pw");
    EXPECT_EQ(untitled.hostLine, "intranet.example");

    const PageDialogContent titled = credentialDialogContent("", "proxy.example", true, std::nullopt, std::nullopt);
    EXPECT_EQ(titled.messageText, "Authentication Required") << "an empty title counts as none";
    EXPECT_EQ(titled.hostLine, "The proxy proxy.example");
    EXPECT_EQ(titled.user, "");
    EXPECT_EQ(titled.password, "");
    EXPECT_EQ(credentialDialogContent("Login", "h", false, {}, {}).messageText, "Login");
}

TEST(AuthenticationAnswerFor, EachScheme) {
    EXPECT_EQ(authenticationAnswerFor(AuthenticationScheme::basic), AuthenticationAnswer::askCredentials);
    EXPECT_EQ(authenticationAnswerFor(AuthenticationScheme::digest), AuthenticationAnswer::askCredentials);
    EXPECT_EQ(authenticationAnswerFor(AuthenticationScheme::clientCertificate),
              AuthenticationAnswer::clientCertificate);
    EXPECT_EQ(authenticationAnswerFor(AuthenticationScheme::clientCertificatePin), AuthenticationAnswer::cancel);
    // A certificate the system does not trust is never accepted from here.
    EXPECT_EQ(authenticationAnswerFor(AuthenticationScheme::serverTrust), AuthenticationAnswer::cancel);
    EXPECT_EQ(authenticationAnswerFor(AuthenticationScheme::other), AuthenticationAnswer::continueWithout);
}

TEST(FindClientIdentity, FirstWithCertificateOrFirstWholeCertificateMatch) {
    const std::vector<std::optional<std::string>> stored{std::nullopt, "CERT-A", "CERT-B"};
    EXPECT_EQ(findClientIdentity(stored, std::nullopt), 1u) << "an identity without a certificate is skipped";
    EXPECT_EQ(findClientIdentity(stored, std::vector<std::string>{"CERT-B"}), 2u);
    EXPECT_EQ(findClientIdentity(stored, std::vector<std::string>{"CERT-B", "CERT-A"}), 1u) << "stored order wins";
    EXPECT_EQ(findClientIdentity(stored, std::vector<std::string>{"CERT"}), std::nullopt) << "no partial match";
    EXPECT_EQ(findClientIdentity(stored, std::vector<std::string>{}), std::nullopt) << "an empty list matches nothing";
    EXPECT_EQ(findClientIdentity({}, std::nullopt), std::nullopt);
}

} // namespace
