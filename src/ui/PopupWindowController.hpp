#pragma once
// Fades a popup window out over 0.3 s when the user presses Escape or the window loses the keyboard, then
// reports it and closes the window. A request during the fade changes nothing.
#include "controls/WindowFades.hpp"
#include "ui/PopupWindow.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace tav {

enum class PopupWindowState { normal = 0, fadingIn = 1, fadingOut = 2 };

class PopupWindowController {
  public:
    using OnFadeOut = std::function<void(PopupWindowController&)>;
    static constexpr double kFadeDuration = 0.3;

    // Owns the window and answers its Escape key, its loss of focus and a window-manager close.
    PopupWindowController(std::unique_ptr<PopupWindow> window, OnFadeOut onFadeOut);
    // Over any fadable window; the owner delivers Escape and the loss of focus.
    PopupWindowController(std::shared_ptr<FadableWindow> window, Animator& animator, OnFadeOut onFadeOut);
    virtual ~PopupWindowController();
    PopupWindowController(const PopupWindowController&) = delete;
    PopupWindowController& operator=(const PopupWindowController&) = delete;

    PopupWindowState state = PopupWindowState::normal;
    OnFadeOut onFadeOut;

    virtual void fadeOut();
    // Escape.
    void cancelOperation();
    void windowDidResignKey();

    // Null when made over a fadable window.
    PopupWindow* window() { return window_.get(); }

  private:
    std::unique_ptr<PopupWindow> window_;
    std::shared_ptr<FadableWindow> fadable_;
    Animator& animator_;
    FadeHandle fade_;
    std::vector<sigc::connection> connections_;
};

} // namespace tav
