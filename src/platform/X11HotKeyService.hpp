#pragma once
// Hotkeys as passive key grabs on the X root window, on the program's event connection. Each combination is
// grabbed with and without CapsLock and NumLock, so the locks never stop it.
#include "platform/HotKeyService.hpp"
#include "platform/LifeToken.hpp"

#include <memory>
#include <optional>
#include <vector>

typedef union _XEvent XEvent;

namespace tav {

class X11EventConnection;

class X11HotKeyService final : public HotKeyService {
  public:
    // Without an open connection every registration is refused.
    explicit X11HotKeyService(X11EventConnection& connection);
    ~X11HotKeyService() override;
    X11HotKeyService(const X11HotKeyService&) = delete;
    X11HotKeyService& operator=(const X11HotKeyService&) = delete;

    bool registerHotKey(const std::string& identifier, HotKeyCombination combination,
                        std::function<void()> handler) override;
    void unregisterHotKey(const std::string& identifier) override;
    bool isAvailable(HotKeyCombination combination) override;
    uint32_t lastEventTime() const override { return lastEventTime_; }

  private:
    struct Entry {
        std::string identifier;
        unsigned keycode;
        unsigned modifiers;
        std::function<void()> handler;
    };

    void handleEvent(const XEvent& event);
    std::optional<unsigned> xModifiers(uint32_t carbonMask) const;
    // The key and modifiers to grab, when the combination can be built and none of ours holds it.
    std::optional<std::pair<unsigned, unsigned>> grabbable(HotKeyCombination combination) const;
    bool grab(unsigned keycode, unsigned modifiers);
    void ungrab(unsigned keycode, unsigned modifiers);

    X11EventConnection& connection_;
    int listener_ = 0;
    unsigned altMask_ = 0;
    unsigned superMask_ = 0;
    unsigned numLockMask_ = 0;
    std::vector<Entry> entries_;
    std::optional<unsigned> heldKeycode_;
    uint32_t lastEventTime_ = 0;
    LifeToken alive_;
};

} // namespace tav
