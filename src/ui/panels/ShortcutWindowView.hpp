#pragma once
// The shortcut window as its controller drives it: a recorder that holds one combination, a line for a
// refusal, and the window's showing and fading. The GTK window implements it; tests give a fake.
#include "platform/Geometry.hpp"
#include "platform/HotKeyService.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tav {

// A key press in the window, as the rules test it.
struct ShortcutKey {
    std::uint32_t flags = 0;       // mac event flags (caps lock, numeric pad and function included)
    std::optional<int> macKeyCode; // none for a key the code table lacks
    std::string keyName;           // "escape", "return", "k" ...
};

class ShortcutWindowEvents {
  public:
    virtual ~ShortcutWindowEvents() = default;
    virtual void keyDown(const ShortcutKey& key) = 0;
    // The window stopped being the active one (a click elsewhere) or the window manager asked to close it.
    virtual void resignedKey() = 0;
};

class ShortcutWindowView {
  public:
    virtual ~ShortcutWindowView() = default;
    virtual void setEvents(ShortcutWindowEvents* events) = 0;

    // The primary screen in screen space; none without one.
    virtual std::optional<Rect> mainScreenFrame() const = 0;
    // Placed at the frame (screen space), made active and in front.
    virtual void present(const Rect& frame) = 0;
    // Out over the shared fade; `done` runs once it is hidden.
    virtual void fadeOut(std::function<void()> done) = 0;

    virtual std::optional<HotKeyCombination> recorderValue() const = 0;
    virtual void setRecorderValue(std::optional<HotKeyCombination> value) = 0;
    virtual void beginRecording() = 0;
    virtual void endRecording() = 0;
    // Empty clears it.
    virtual void showMessage(const std::string& text) = 0;
};

} // namespace tav
