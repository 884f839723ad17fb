#include "platform/X11HotKeyService.hpp"

#include "platform/Log.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/Scheduler.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <glib.h>

#include <algorithm>
#include <array>

namespace tav {

namespace {

// XGrabKey reports a grab held by another client only as an asynchronous BadAccess. The error handler is
// process-wide, so it is swapped in only around a synchronous round trip and hands other displays' errors on.
class GrabErrorTrap {
  public:
    explicit GrabErrorTrap(Display* display) {
        display_ = display;
        failed_ = false;
        previous_ = XSetErrorHandler(&GrabErrorTrap::onError);
    }
    ~GrabErrorTrap() {
        XSetErrorHandler(previous_);
        display_ = nullptr;
    }
    GrabErrorTrap(const GrabErrorTrap&) = delete;
    GrabErrorTrap& operator=(const GrabErrorTrap&) = delete;

    // Waits for the server's answers to everything sent so far.
    bool failed() {
        XSync(display_, False);
        return failed_;
    }

  private:
    static int onError(Display* display, XErrorEvent* error) {
        if (display == display_) {
            failed_ = true;
            return 0;
        }
        return previous_ ? previous_(display, error) : 0;
    }

    static inline Display* display_ = nullptr;
    static inline bool failed_ = false;
    static inline int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

struct XSource {
    GSource base;
    GPollFD poll;
    Display* display;
    X11HotKeyService* owner;
};

gboolean prepare(GSource* source, gint* timeout) {
    auto* x = reinterpret_cast<XSource*>(source);
    *timeout = -1;
    XFlush(x->display);
    return XEventsQueued(x->display, QueuedAlready) > 0;
}

gboolean check(GSource* source) {
    auto* x = reinterpret_cast<XSource*>(source);
    return (x->poll.revents & (G_IO_IN | G_IO_HUP | G_IO_ERR)) || XEventsQueued(x->display, QueuedAlready) > 0;
}

gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
    auto* x = reinterpret_cast<XSource*>(source);
    if (x->poll.revents & (G_IO_HUP | G_IO_ERR)) {
        log::warning("The X connection for keyboard shortcuts closed; shortcuts stop working");
        return G_SOURCE_REMOVE;
    }
    while (XPending(x->display) > 0) {
        XEvent event;
        XNextEvent(x->display, &event);
        x->owner->handleEvent(event);
    }
    return G_SOURCE_CONTINUE;
}

GSourceFuncs kSourceFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

constexpr unsigned kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;

} // namespace

X11HotKeyService::X11HotKeyService() {
    const char* name = nullptr;
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (gdkDisplay && GDK_IS_X11_DISPLAY(gdkDisplay)) name = gdk_display_get_name(gdkDisplay);
    display_ = XOpenDisplay(name);
    if (!display_) {
        log::warning("No X display for keyboard shortcuts; they stay off");
        return;
    }
    // Held keys then repeat as presses alone, so one physical press is recognised by its single release.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display_, True, &detectable);
    if (!detectable) log::warning("The X server cannot tell repeated keys apart; a held shortcut fires again");
    altMask_ = XkbKeysymToModifiers(display_, XK_Alt_L);
    superMask_ = XkbKeysymToModifiers(display_, XK_Super_L);
    numLockMask_ = XkbKeysymToModifiers(display_, XK_Num_Lock);

    source_ = g_source_new(&kSourceFuncs, sizeof(XSource));
    auto* x = reinterpret_cast<XSource*>(source_);
    x->display = display_;
    x->owner = this;
    x->poll.fd = ConnectionNumber(display_);
    x->poll.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
    g_source_add_poll(source_, &x->poll);
    g_source_set_name(source_, "tavloren hotkeys");
    g_source_attach(source_, g_main_context_default());
}

X11HotKeyService::~X11HotKeyService() {
    *alive_ = false;
    if (source_) {
        g_source_destroy(source_);
        g_source_unref(source_);
    }
    if (display_) {
        for (const auto& entry : entries_)
            ungrab(entry.keycode, entry.modifiers);
        XCloseDisplay(display_);
    }
}

std::optional<unsigned> X11HotKeyService::xModifiers(uint32_t carbonMask) const {
    unsigned modifiers = 0;
    if (carbonMask & ModifierFlags::kCarbonCommand) modifiers |= ControlMask;
    if (carbonMask & ModifierFlags::kCarbonShift) modifiers |= ShiftMask;
    if (carbonMask & ModifierFlags::kCarbonOption) {
        if (!altMask_) return std::nullopt;
        modifiers |= altMask_;
    }
    if (carbonMask & ModifierFlags::kCarbonControl) {
        if (!superMask_) return std::nullopt;
        modifiers |= superMask_;
    }
    return modifiers;
}

bool X11HotKeyService::grab(unsigned keycode, unsigned modifiers) {
    const Window root = DefaultRootWindow(display_);
    const std::array<unsigned, 4> locks = {0u, LockMask, numLockMask_, LockMask | numLockMask_};
    bool failed = false;
    {
        GrabErrorTrap trap(display_);
        for (unsigned lock : locks)
            XGrabKey(display_, static_cast<int>(keycode), modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
        failed = trap.failed();
    }
    // All or nothing: the variants that did succeed must not linger.
    if (failed) ungrab(keycode, modifiers);
    return !failed;
}

void X11HotKeyService::ungrab(unsigned keycode, unsigned modifiers) {
    const Window root = DefaultRootWindow(display_);
    GrabErrorTrap trap(display_);
    for (unsigned lock : {0u, static_cast<unsigned>(LockMask), numLockMask_, LockMask | numLockMask_})
        XUngrabKey(display_, static_cast<int>(keycode), modifiers | lock, root);
    trap.failed();
}

bool X11HotKeyService::registerHotKey(const std::string& identifier, HotKeyCombination combination,
                                      std::function<void()> handler) {
    unregisterHotKey(identifier);
    if (!display_ || !isRegistrable(combination)) return false;
    const auto keycode = MacKeyCodes::xKeycode(combination.keyCode);
    const auto modifiers = xModifiers(combination.carbonModifiers);
    if (!keycode || !modifiers) return false;
    // The server accepts a second grab from the same client silently, so our own hotkeys are checked here.
    const bool ours = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.keycode == *keycode && entry.modifiers == *modifiers;
    });
    if (ours || !grab(*keycode, *modifiers)) return false;
    entries_.push_back(Entry{identifier, *keycode, *modifiers, std::move(handler)});
    return true;
}

void X11HotKeyService::unregisterHotKey(const std::string& identifier) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.identifier == identifier; });
    if (it == entries_.end()) return;
    ungrab(it->keycode, it->modifiers);
    // Its release may never reach us now; a later hotkey on this key must not wait for it.
    if (heldKeycode_ == it->keycode) heldKeycode_.reset();
    entries_.erase(it);
}

void X11HotKeyService::handleEvent(const XEvent& event) {
    if (event.type == KeyRelease) {
        if (heldKeycode_ == event.xkey.keycode) heldKeycode_.reset();
        return;
    }
    if (event.type != KeyPress) return;
    // A held key repeats its press; only the first one of a physical press counts.
    if (heldKeycode_ == event.xkey.keycode) return;
    const unsigned modifiers = event.xkey.state & kRelevantModifiers & ~numLockMask_;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.keycode == event.xkey.keycode && entry.modifiers == modifiers;
    });
    if (it == entries_.end()) return;
    heldKeycode_ = event.xkey.keycode;
    lastEventTime_ = static_cast<uint32_t>(event.xkey.time);
    // Run from its own turn of the loop, so a handler may register or unregister hotkeys freely.
    std::weak_ptr<bool> alive = alive_;
    MainLoopScheduler::shared().post([this, alive, identifier = it->identifier] {
        auto token = alive.lock();
        if (!token || !*token) return;
        auto entry =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.identifier == identifier; });
        if (entry == entries_.end()) return;
        auto handler = entry->handler;
        if (handler) handler();
    });
}

} // namespace tav
