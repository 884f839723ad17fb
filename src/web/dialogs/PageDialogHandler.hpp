#pragma once
// The page's modal questions for one pad's view: its alert, confirm, prompt and leave-page boxes and the
// engine's authentication requests (passwords, client certificates). The content of each question is decided
// in PageDialogContent, shown through the PageDialogPresenter and answered from the main loop; the folder also
// holds the client identities offered to sites and the file panel a page opens.
#include "platform/LifeToken.hpp"
#include "web/dialogs/SignInResends.hpp"
#include "web/dialogs/SignInRetries.hpp"
#include "web/engine/WebPadServices.hpp"

#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;

namespace tav {

class PageDialogHandler {
  public:
    // A view without a pad record answers as a view without delegates: boxes close unanswered and
    // authentication goes on without a credential.
    PageDialogHandler(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID, bool registered);
    ~PageDialogHandler();
    PageDialogHandler(const PageDialogHandler&) = delete;
    PageDialogHandler& operator=(const PageDialogHandler&) = delete;

    // No question is taken after this; those already asked are still answered.
    void disconnect();
    // A load of the address failed before it showed anything: true = it is loaded again, as the sign-in the user
    // answered for it was lost with its connection.
    bool loadAgainAfterFailure(const std::string& address, const std::string& errorDomain, int code);

  private:
    struct Signals;

    void showScriptDialog(WebKitScriptDialog* dialog);
    void handleAuthenticationChallenge(WebKitAuthenticationRequest* request);
    // The engine gave up a sign-in before the user answered it: the page is loaded again once its load is over,
    // unless another load took its place.
    void signInGivenUp(const std::string& address);
    // A failed load that is loaded again, or a sign-in the engine gave up, goes on from here.
    void loadEnded();
    // Loads the address once the engine is done with the load that ended, if `allowed` (when given) agrees then.
    void loadAgainWhenOver(std::string address, std::function<bool(const std::string&)> allowed);

    WebKitWebView* view_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
    bool connected_ = true;
    // Waiting for the end of its load.
    std::string givenUp_;
    SignInRetries retries_;
    SignInResends resends_;
    // Loaded again once its failed load is over.
    std::string lostAnswer_;
    LifeToken alive_;
};

} // namespace tav
