#pragma once
// What a page's modal question shows and how the engine is answered, decided without a display: the
// page's alert, confirm and prompt boxes, the leave-page question and the credential dialog.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tav {

enum class PageDialogKind { alert, confirm, prompt, beforeUnload, credentials };

struct PageDialogContent {
    PageDialogKind kind = PageDialogKind::alert;
    std::string messageText;
    std::string informativeText;
    // The first one answers yes (and is the default).
    std::vector<std::string> buttons;
    // The workspace's icon where the pad has one; otherwise the dialog's own.
    bool workspaceIcon = false;
    bool warningStyle = false;
    // The prompt's one field.
    bool textField = false;
    std::string text;
    // The credential dialog's two fields and the line that names who asks.
    std::string hostLine;
    std::string userPlaceholder;
    std::string passwordPlaceholder;
    std::string user;
    std::string password;
};

// Page texts are cut to these many characters, an ellipsis marking the cut: a dialog lays out and wraps all
// it shows, and a page can hand it megabytes.
inline constexpr std::size_t kDialogTitleCharacters = 300;
inline constexpr std::size_t kDialogMessageCharacters = 10000;

// kind: alert, confirm, prompt or beforeUnload. The page's own message is not shown when it asks to stay.
PageDialogContent scriptDialogContent(PageDialogKind kind, const std::optional<std::string>& pageTitle,
                                      const std::string& message, const std::optional<std::string>& defaultText);
PageDialogContent credentialDialogContent(const std::optional<std::string>& pageTitle, const std::string& host,
                                          bool forProxy, const std::optional<std::string>& proposedUser,
                                          const std::optional<std::string>& proposedPassword);

enum class AuthenticationScheme { basic, digest, clientCertificate, clientCertificatePin, serverTrust, other };
enum class AuthenticationAnswer {
    askCredentials,
    // With the host's client certificate when there is one, else without any.
    clientCertificate,
    // Fails closed.
    cancel,
    continueWithout,
};
AuthenticationAnswer authenticationAnswerFor(AuthenticationScheme scheme);

// The client identity to present: with no list of acceptable names the first that has a certificate;
// with a list the first whose whole encoded certificate equals one of the names (an empty list matches
// nothing). `certificates` holds each identity's encoded certificate in the stored order, none where an
// identity has none.
std::optional<std::size_t> findClientIdentity(const std::vector<std::optional<std::string>>& certificates,
                                              const std::optional<std::vector<std::string>>& acceptableNames);

} // namespace tav
