/*
 * Answers a web view's script dialogs and authentication requests by turning each into dialog
 * content, presenting it, and replying to the engine from the presenter's callback. The callbacks
 * can run after this handler is gone, so they hold the engine's object themselves and check a life
 * token before touching members. Sign-ins that got lost take a second path: a failure or a
 * withdrawn request only records an address, loadEnded() picks it up once the load is over, and an
 * idle callback then loads it again. Two small counters, resends_ and retries_, keep that path
 * from looping.
 */
#include "web/dialogs/PageDialogHandler.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "web/dialogs/ClientIdentities.hpp"
#include "web/dialogs/PageDialogContent.hpp"
#include "web/dialogs/PageDialogPresenter.hpp"
#include "web/dialogs/WebPromptHost.hpp"
#include "web/engine/EngineValues.hpp"

#include <glibmm/main.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tav {

namespace {

using HeldDialog = GBox<WebKitScriptDialog, webkit_script_dialog_unref>;
using HeldCredential = GBox<WebKitCredential, webkit_credential_free>;

std::optional<std::string> titleOf(WebKitWebView* view) { return nonEmpty(webkit_web_view_get_title(view)); }

// A sign-in dialog's tie to its request: the user's answer or the engine giving the request up, whichever
// comes first, settles it.
struct WithdrawnSignIn {
    // Set by whichever comes first, the reply or the request's "cancelled" signal; the later one
    // sees it and does nothing.
    bool settled = false;
    PageDialogPresenter::Withdraw withdraw;
    std::function<void()> givenUp;
};

} // namespace

struct PageDialogHandler::Signals {
    static gboolean pageDialog(WebKitWebView*, WebKitScriptDialog* dialog, PageDialogHandler* self) {
        self->showScriptDialog(dialog);
        return TRUE;
    }
    // Runs for script dialogs and sign-ins alike only on a registered view; the unregistered one
    // gets the two handlers that ask nothing.
    static gboolean pageAuthentication(WebKitWebView*, WebKitAuthenticationRequest* request, PageDialogHandler* self) {
        // Always ours: declining runs the engine's own dialog.
        self->handleAuthenticationChallenge(request);
        return TRUE;
    }
    static gboolean unanswered(WebKitWebView*, WebKitScriptDialog* dialog, PageDialogHandler*) {
        // Answered with nothing: a confirm counts as cancelled, a prompt as dismissed.
        if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM ||
            webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        // No reference is taken here, so the engine closes the dialog when this handler returns
        // and the page's script goes on.
        return TRUE;
    }
    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, PageDialogHandler* self) {
        // Once a page is committed the answer has served its purpose. Forgetting it here keeps a
        // later lost connection of the same address from being taken for a lost sign-in.
        if (event == WEBKIT_LOAD_COMMITTED) self->resends_.pageShown();
        // The engine reports a load as finished after a failure too, so addresses recorded during
        // a failed load are picked up here.
        if (event == WEBKIT_LOAD_FINISHED) self->loadEnded();
    }
    static gboolean withoutCredential(WebKitWebView*, WebKitAuthenticationRequest* request, PageDialogHandler*) {
        webkit_authentication_request_authenticate(request, nullptr);
        return TRUE;
    }
};

// The environment and the pad's ID are kept as references and the view as a plain pointer, so all
// three must outlive this handler; the destructor still uses the view to drop its signals.
PageDialogHandler::PageDialogHandler(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
                                     bool registered)
    : view_(view),
      env_(env),
      padID_(padID) {
    if (registered) {
        g_signal_connect(view_, "script-dialog", G_CALLBACK(Signals::pageDialog), this);
        g_signal_connect(view_, "authenticate", G_CALLBACK(Signals::pageAuthentication), this);
        g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
    } else {
        g_signal_connect(view_, "script-dialog", G_CALLBACK(Signals::unanswered), this);
        g_signal_connect(view_, "authenticate", G_CALLBACK(Signals::withoutCredential), this);
    }
}

PageDialogHandler::~PageDialogHandler() { disconnect(); }

// Signals are matched by their data pointer, so this removes whichever set the constructor
// connected, and a second call finds nothing. The flag is needed besides, because idle callbacks
// and withdrawn requests do not come through those signals. The "cancelled" handlers on requests
// carry other data and stay connected.
void PageDialogHandler::disconnect() {
    connected_ = false;
    g_signal_handlers_disconnect_by_data(view_, this);
}

void PageDialogHandler::showScriptDialog(WebKitScriptDialog* dialog) {
    PageDialogKind kind = PageDialogKind::alert;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        kind = PageDialogKind::alert;
        break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        kind = PageDialogKind::confirm;
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        kind = PageDialogKind::prompt;
        break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        kind = PageDialogKind::beforeUnload;
        break;
    }
    const char* message = webkit_script_dialog_get_message(dialog);
    std::optional<std::string> defaultText;
    // The engine allows this call on prompts only, hence the check of the kind.
    if (kind == PageDialogKind::prompt) defaultText = nonEmpty(webkit_script_dialog_prompt_get_default_text(dialog));
    const PageDialogContent content = scriptDialogContent(kind, titleOf(view_), message ? message : "", defaultText);
    const Glib::RefPtr<Gdk::Pixbuf> icon =
        content.workspaceIcon ? env_.prompts.workspaceIcon(padID_) : Glib::RefPtr<Gdk::Pixbuf>();

    // The engine waits for the answer; the dialog is held until it comes, whatever happens to the view.
    auto held = std::make_shared<HeldDialog>(webkit_script_dialog_ref(dialog));
    env_.dialogs.present(content, icon, windowOf(GTK_WIDGET(view_)),
                         [held, kind](const PageDialogPresenter::Reply& reply) {
                             // The callback captures no handler, so a dialog answered after its
                             // view's handler is gone still releases the waiting script.
                             WebKitScriptDialog* dialog = held->get();
                             if (kind == PageDialogKind::confirm || kind == PageDialogKind::beforeUnload)
                                 webkit_script_dialog_confirm_set_confirmed(dialog, reply.accepted);
                             // Left unset, a cancelled prompt answers null, so the page can tell it from an
                             // empty answer.
                             if (kind == PageDialogKind::prompt && reply.accepted)
                                 webkit_script_dialog_prompt_set_text(dialog, reply.text.c_str());
                             // Closing lets the page's script go on, so the answer has to be set
                             // before it. The reference is then dropped at once, even if a copy of
                             // this callback lives longer.
                             webkit_script_dialog_close(dialog);
                             held->reset();
                         });
}

// Translates the engine's scheme, then lets authenticationAnswerFor() choose. Three of the answers
// settle the request before this returns; only askCredentials goes on to the dialog below. A
// scheme without a case of its own counts as other.
void PageDialogHandler::handleAuthenticationChallenge(WebKitAuthenticationRequest* request) {
    AuthenticationScheme scheme = AuthenticationScheme::other;
    switch (webkit_authentication_request_get_scheme(request)) {
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC:
        scheme = AuthenticationScheme::basic;
        break;
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST:
        scheme = AuthenticationScheme::digest;
        break;
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED:
        scheme = AuthenticationScheme::clientCertificate;
        break;
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_PIN_REQUESTED:
        scheme = AuthenticationScheme::clientCertificatePin;
        break;
    case WEBKIT_AUTHENTICATION_SCHEME_SERVER_TRUST_EVALUATION_REQUESTED:
        scheme = AuthenticationScheme::serverTrust;
        break;
    default:
        break;
    }
    const char* host = webkit_authentication_request_get_host(request);
    switch (authenticationAnswerFor(scheme)) {
    case AuthenticationAnswer::cancel:
        // Cancelling also stops the load, whereas authenticating with null, as in the next case,
        // lets it go on without a credential.
        webkit_authentication_request_cancel(request);
        return;
    case AuthenticationAnswer::continueWithout:
        webkit_authentication_request_authenticate(request, nullptr);
        return;
    case AuthenticationAnswer::clientCertificate: {
        // The engine gives no list of acceptable names.
        const auto identities = env_.identities.identitiesFor(host ? host : "");
        std::vector<std::optional<std::string>> certificates;
        // One entry is added per identity, in the same order, so the index found below also fits
        // the identities. When nothing is found the credential is null and the request goes on
        // without a certificate.
        for (const auto& identity : identities)
            certificates.push_back(encodedCertificate(identity.get()));
        const auto found = findClientIdentity(certificates, std::nullopt);
        const HeldCredential credential(found ? webkit_credential_new_for_certificate(
                                                    identities[*found].get(), WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION)
                                              : nullptr);
        webkit_authentication_request_authenticate(request, credential.get());
        return;
    }
    case AuthenticationAnswer::askCredentials:
        break;
    }

    std::optional<std::string> user, password;
    // The proposed credential belongs to the caller and may be null. It only fills in the dialog's
    // fields, and it can carry a user name without a password.
    if (const HeldCredential proposed{webkit_authentication_request_get_proposed_credential(request)}) {
        user = nonEmpty(webkit_credential_get_username(proposed.get()));
        if (webkit_credential_has_password(proposed.get()))
            password = nonEmpty(webkit_credential_get_password(proposed.get()));
    }
    const PageDialogContent content = credentialDialogContent(
        titleOf(view_), host ? host : "", webkit_authentication_request_is_for_proxy(request), user, password);
    // The engine may give up a request while its dialog is up (the load stopped, or on a loaded machine, its
    // first try): the dialog goes, so nothing typed into it is sent nowhere, and its answer is not acted on.
    const std::string address = nonEmpty(webkit_web_view_get_uri(view_)).value_or("");
    // Shared by the reply callback and the "cancelled" handler, so that both see the same settled
    // flag.
    auto gaveUp = std::make_shared<WithdrawnSignIn>();
    // The request can outlive this handler, so the life token is checked before `this` is used.
    // The address is copied now because the view may show another one by then.
    gaveUp->givenUp = [this, alive = alive_.watch(), address] {
        if (!alive.ended()) signInGivenUp(address);
    };
    gaveUp->withdraw =
        env_.dialogs.present(content, {}, windowOf(GTK_WIDGET(view_)),
                             [held = GRef<WebKitAuthenticationRequest>::retain(request), gaveUp, this,
                              alive = alive_.watch(), address](const PageDialogPresenter::Reply& reply) {
                                 // A withdrawn question is answered as cancelled and arrives here
                                 // too; the engine has already dropped that request, so it must
                                 // not be authenticated.
                                 if (gaveUp->settled) return;
                                 gaveUp->settled = true;
                                 if (!alive.ended()) {
                                     // Any reply, even a cancel, shows that the question reached
                                     // the user, so the count of given-up tries starts over. Only
                                     // real credentials can be lost with a connection, so only
                                     // they are noted for a resend.
                                     retries_.answered();
                                     if (reply.accepted) resends_.answered(address);
                                 }
                                 // Kept until the program quits, never written anywhere.
                                 const HeldCredential credential(
                                     reply.accepted ? webkit_credential_new(reply.text.c_str(), reply.password.c_str(),
                                                                            WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION)
                                                    : nullptr);
                                 // Cancelled, the load goes on without credentials, as in a browser: the page shows
                                 // what the server sent for a refused sign-in, and a reload asks again.
                                 webkit_authentication_request_authenticate(held.get(), credential.get());
                             });
    // Connected after `withdraw` is assigned, so the handler finds it filled. The signal owns a
    // heap copy of the shared pointer, deleted when the connection goes.
    g_signal_connect_data(
        request, "cancelled", G_CALLBACK(+[](WebKitAuthenticationRequest*, std::shared_ptr<WithdrawnSignIn>* state) {
            WithdrawnSignIn& signIn = **state;
            if (signIn.settled) return;
            // Must be set before withdraw(), whose cancelled answer would otherwise pass the check
            // in the reply callback.
            signIn.settled = true;
            signIn.withdraw();
            signIn.givenUp();
        }),
        new std::shared_ptr<WithdrawnSignIn>(gaveUp),
        [](gpointer state, GClosure*) { delete static_cast<std::shared_ptr<WithdrawnSignIn>*>(state); },
        GConnectFlags(0));
}

// Only notes the address; the load itself waits for loadEnded(). An agreeing resends_ forgets its
// address, so a second lost connection without a new answer returns false.
bool PageDialogHandler::loadAgainAfterFailure(const std::string& address, const std::string& errorDomain, int code) {
    if (!connected_ || !resends_.loadAgain(address, errorDomain, code)) return false;
    log::warning("the load of " + log::address(address) +
                 " lost its connection after its sign-in was answered; loading it again");
    lostAnswer_ = address;
    return true;
}

void PageDialogHandler::signInGivenUp(const std::string& address) {
    if (!connected_ || address.empty()) return;
    givenUp_ = address;
    // With no load running, no finished event would come to pick the address up.
    if (!webkit_web_view_is_loading(view_)) loadEnded();
}

void PageDialogHandler::loadEnded() {
    // Taking the address out as it is used keeps the next finished load from repeating it. No
    // condition is passed, since resends_ has already agreed.
    if (!lostAnswer_.empty()) loadAgainWhenOver(std::exchange(lostAnswer_, ""), {});
    if (givenUp_.empty()) return;
    loadAgainWhenOver(std::exchange(givenUp_, ""), [this](const std::string& address) {
        // Asked only when the reload is about to happen, so tries overtaken by another load are
        // not counted. With a limit of 3, the fourth give-up in a row for one address is left.
        if (!retries_.askAgain(address)) {
            log::warning("the engine gave up the sign-in of " + log::address(address) + " again; it is left");
            return false;
        }
        log::warning("the engine gave up the sign-in of " + log::address(address) +
                     " before it was answered; loading it again");
        return true;
    });
}

void PageDialogHandler::loadAgainWhenOver(std::string address, std::function<bool(const std::string&)> allowed) {
    // After the engine has finished with the load that ended; a load started since takes its place.
    Glib::signal_idle().connect_once(
        [this, alive = alive_.watch(), address = std::move(address), allowed = std::move(allowed)] {
            // The life token comes first, since the other two checks read members of a handler
            // that may be gone.
            if (alive.ended() || !connected_ || webkit_web_view_is_loading(view_)) return;
            if (allowed && !allowed(address)) return;
            webkit_web_view_load_uri(view_, address.c_str());
        });
}

} // namespace tav
