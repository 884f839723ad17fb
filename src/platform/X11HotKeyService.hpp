#pragma once
// Hotkeys as passive key grabs on the X root window, on a connection of our own whose events are read from the
// main loop. Each combination is grabbed with and without CapsLock and NumLock, so the locks never stop it.
#include "platform/HotKeyService.hpp"

#include <memory>
#include <optional>
#include <vector>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
typedef struct _GSource GSource;

namespace tav {

class X11HotKeyService final : public HotKeyService {
  public:
    // Connects to the display GDK uses (or $DISPLAY); without one every registration is refused.
    X11HotKeyService();
    ~X11HotKeyService() override;
    X11HotKeyService(const X11HotKeyService&) = delete;
    X11HotKeyService& operator=(const X11HotKeyService&) = delete;

    bool registerHotKey(const std::string& identifier, HotKeyCombination combination,
                        std::function<void()> handler) override;
    void unregisterHotKey(const std::string& identifier) override;
    uint32_t lastEventTime() const override { return lastEventTime_; }

    void handleEvent(const XEvent& event);

  private:
    struct Entry {
        std::string identifier;
        unsigned keycode;
        unsigned modifiers;
        std::function<void()> handler;
    };

    std::optional<unsigned> xModifiers(uint32_t carbonMask) const;
    bool grab(unsigned keycode, unsigned modifiers);
    void ungrab(unsigned keycode, unsigned modifiers);

    Display* display_ = nullptr;
    GSource* source_ = nullptr;
    unsigned altMask_ = 0;
    unsigned superMask_ = 0;
    unsigned numLockMask_ = 0;
    std::vector<Entry> entries_;
    std::optional<unsigned> heldKeycode_;
    uint32_t lastEventTime_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tav
