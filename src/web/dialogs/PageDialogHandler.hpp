#pragma once
// The page's modal questions for one pad's view: its alert, confirm, prompt and leave-page boxes and the
// engine's authentication requests (passwords, client certificates). The content of each question is decided
// in PageDialogContent, shown through the PageDialogPresenter and answered from the main loop; the folder also
// holds the client identities offered to sites and the file panel a page opens.
#include "web/engine/WebPadServices.hpp"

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

  private:
    struct Signals;

    void showScriptDialog(WebKitScriptDialog* dialog);
    void handleAuthenticationChallenge(WebKitAuthenticationRequest* request);

    WebKitWebView* view_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
};

} // namespace tav
