#pragma once
// The user name and password prompt: its window, content and secure field. Nothing opens it: the pages' sign-in
// questions go through web/dialogs.
//
// Owns the password prompt's window and fades it out over 0.25 s when it loses the keyboard while shown.
#include "ui/password/PasswordWindow.hpp"

#include <memory>

namespace tav {

class PasswordWindowController {
  public:
    static constexpr double kFadeSeconds = 0.25;

    PasswordWindowController();
    PasswordWindowController(const PasswordWindowController&) = delete;
    PasswordWindowController& operator=(const PasswordWindowController&) = delete;

    bool windowShown = false;
    bool fading = false;
    std::unique_ptr<PasswordWindow> passwordWin;

    void windowDidResignKey();

  private:
    void setupWindow();
    // Losing the keyboard counts only once the window has had it.
    bool wasActive_ = false;
};

} // namespace tav
