/*
 * Turns a page's question or a server's authentication request into plain values that a presenter
 * can show or the engine can act on, with no toolkit calls. Page titles, messages and hosts are
 * cut to a bound on the way in; the texts that prefill the fields are passed on whole.
 */
#include "web/dialogs/PageDialogContent.hpp"

#include "platform/TextBound.hpp"

#include <algorithm>

namespace tav {

PageDialogContent scriptDialogContent(PageDialogKind kind, const std::optional<std::string>& pageTitle,
                                      const std::string& message, const std::optional<std::string>& defaultText) {
    PageDialogContent content;
    content.kind = kind;
    content.messageText = text_bound::shown(pageTitle.value_or(""), kDialogTitleCharacters);
    switch (kind) {
    case PageDialogKind::beforeUnload:
        // Order matters in each button list: GtkPageDialogs gives index 0 the accept response and
        // any later one cancel, so here accepting means leaving.
        content.buttons = {"Leave Page", "Stay on Page"};
        content.informativeText = "Are you sure you want to leave this page?";
        break;
    case PageDialogKind::confirm:
        content.buttons = {"OK", "Cancel"};
        content.informativeText = text_bound::shown(message, kDialogMessageCharacters);
        content.workspaceIcon = true;
        content.warningStyle = true;
        break;
    case PageDialogKind::prompt:
        content.buttons = {"Submit", "Cancel"};
        content.informativeText = text_bound::shown(message, kDialogMessageCharacters);
        content.workspaceIcon = true;
        content.warningStyle = true;
        content.textField = true;
        content.text = defaultText.value_or("");
        break;
    // Credentials have their own builder; if that kind is passed here the result is a plain alert,
    // and the kind is rewritten so that the presenter adds no user and password fields.
    case PageDialogKind::alert:
    case PageDialogKind::credentials:
        content.kind = PageDialogKind::alert;
        content.buttons = {"OK"};
        content.informativeText = text_bound::shown(message, kDialogMessageCharacters);
        content.workspaceIcon = true;
        break;
    }
    return content;
}

PageDialogContent credentialDialogContent(const std::optional<std::string>& pageTitle, const std::string& host,
                                          bool forProxy, const std::optional<std::string>& proposedUser,
                                          const std::optional<std::string>& proposedPassword) {
    PageDialogContent content;
    content.kind = PageDialogKind::credentials;
    // An empty title counts as none, so the dialog never has a blank heading.
    content.messageText = pageTitle && !pageTitle->empty() ? text_bound::shown(*pageTitle, kDialogTitleCharacters)
                                                           : "Authentication Required";
    content.buttons = {"Submit", "Cancel"};
    content.informativeText = "Enter your username and password";
    // A page's title can claim anything; the host is what the credentials go to.
    content.hostLine = (forProxy ? "The proxy " : "") + text_bound::shown(host, kDialogTitleCharacters);
    content.userPlaceholder = "Enter username";
    content.passwordPlaceholder = "Enter password";
    content.user = proposedUser.value_or("");
    content.password = proposedPassword.value_or("");
    return content;
}

AuthenticationAnswer authenticationAnswerFor(AuthenticationScheme scheme) {
    switch (scheme) {
    case AuthenticationScheme::basic:
    case AuthenticationScheme::digest:
        return AuthenticationAnswer::askCredentials;
    case AuthenticationScheme::clientCertificate:
        return AuthenticationAnswer::clientCertificate;
    case AuthenticationScheme::clientCertificatePin:
    case AuthenticationScheme::serverTrust:
        return AuthenticationAnswer::cancel;
    // Leaves the switch for the final return, which goes on without credentials rather than
    // cancelling.
    case AuthenticationScheme::other:
        break;
    }
    return AuthenticationAnswer::continueWithout;
}

// Returns a position in the caller's full list, so entries without a certificate are skipped but
// still counted. With certificates {none, A, B}, no list of names gives 1, the names {B} give 2,
// and an empty list gives nothing.
std::optional<std::size_t> findClientIdentity(const std::vector<std::optional<std::string>>& certificates,
                                              const std::optional<std::vector<std::string>>& acceptableNames) {
    for (std::size_t i = 0; i < certificates.size(); ++i) {
        if (!certificates[i]) continue;
        if (!acceptableNames) return i;
        if (std::find(acceptableNames->begin(), acceptableNames->end(), *certificates[i]) != acceptableNames->end())
            return i;
    }
    return std::nullopt;
}

} // namespace tav
