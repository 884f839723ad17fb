/*
 * Opens a separate Xlib connection, attaches its socket to GLib's default main loop as a custom
 * source, and passes each arriving event to the registered listeners in turn. Counted retain and
 * release calls decide which root window events are selected, and the masks are sent again only
 * when a count leaves or returns to zero. If the display cannot be opened, the object stays usable
 * but inert, because the methods that talk to the server test the display first.
 */
#include "platform/X11EventConnection.hpp"

#include "platform/Log.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <glib.h>

#include <cstring>
#include <string>
#include <vector>

namespace tav {

// A GSource over the connection's socket that also wakes for events Xlib has already read into its queue
// (any round trip may do that), so none waits for the next packet.
struct X11EventConnection::Source {
    // Must stay the first member: GLib hands out a GSource pointer, and the callbacks cast it back
    // to Source.
    GSource base;
    X11EventConnection* owner;
    GPollFD fd;
};

namespace {

gboolean sourcePrepare(GSource* source, gint* timeout) {
    *timeout = -1;
    auto* s = reinterpret_cast<X11EventConnection::Source*>(source);
    return XEventsQueued(s->owner->display(), QueuedAlready) > 0;
}

gboolean sourceCheck(GSource* source) {
    auto* s = reinterpret_cast<X11EventConnection::Source*>(source);
    return (s->fd.revents & G_IO_IN) || XEventsQueued(s->owner->display(), QueuedAlready) > 0;
}

gboolean sourceDispatch(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<X11EventConnection::Source*>(source)->owner->dispatchPending();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs sourceFuncs = {sourcePrepare, sourceCheck, sourceDispatch, nullptr, nullptr, nullptr};

// A running total that is never reset. Each trap compares it with its own starting value, so an
// error inside a nested trap also counts for the outer one.
int trappedErrors = 0;
int countError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

} // namespace

X11EventConnection::X11EventConnection() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        log::warning("No X display for the event connection");
        return;
    }
    root_ = DefaultRootWindow(display_);
    int event = 0, error = 0, opcode = 0;
    if (XQueryExtension(display_, "XInputExtension", &opcode, &event, &error)) {
        int major = 2, minor = 2;
        if (XIQueryVersion(display_, &major, &minor) == Success) xinputOpcode_ = opcode;
    }
    if (!xinputOpcode_) log::warning("The X server has no XInput 2.2: edge pushes and outside clicks go unseen");
    updateRootMask();

    source_.reset(g_source_new(&sourceFuncs, sizeof(Source)));
    // GLib allocates the block and runs no C++ constructor, so the fields are filled by hand
    // before the source is attached.
    auto* source = reinterpret_cast<Source*>(source_.get());
    source->owner = this;
    source->fd.fd = ConnectionNumber(display_);
    source->fd.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
    // GLib keeps this pointer and writes the poll result through it, so the descriptor lives
    // inside the source itself.
    g_source_add_poll(source_.get(), &source->fd);
    g_source_set_priority(source_.get(), G_PRIORITY_DEFAULT);
    g_source_attach(source_.get(), nullptr);
}

X11EventConnection::~X11EventConnection() {
    // The source goes before the display closes, since its callbacks use both the display and its
    // socket.
    if (source_) {
        g_source_destroy(source_.get());
        source_.reset();
    }
    if (display_) XCloseDisplay(display_);
}

int X11EventConnection::addListener(Listener listener) {
    // Ids start at 1, which leaves 0 free for callers to mean that they hold no listener.
    const int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void X11EventConnection::removeListener(int id) { listeners_.erase(id); }

void X11EventConnection::retainRawButtons() {
    if (rawButtonUsers_++ == 0) updateRawMask();
}
void X11EventConnection::releaseRawButtons() {
    // A surplus release stops at the first test, so the count cannot go below zero and swallow a
    // later retain.
    if (rawButtonUsers_ > 0 && --rawButtonUsers_ == 0) updateRawMask();
}
void X11EventConnection::retainRawMotion() {
    if (rawMotionUsers_++ == 0) updateRawMask();
}
void X11EventConnection::releaseRawMotion() {
    if (rawMotionUsers_ > 0 && --rawMotionUsers_ == 0) updateRawMask();
}

void X11EventConnection::retainRootChildren() {
    if (rootChildrenUsers_++ == 0) updateRootMask();
}
void X11EventConnection::releaseRootChildren() {
    if (rootChildrenUsers_ > 0 && --rootChildrenUsers_ == 0) updateRootMask();
}

void X11EventConnection::updateRootMask() {
    if (!display_) return;
    // XSelectInput replaces this client's whole mask on the window, so property changes are named
    // again each time.
    XSelectInput(display_, root_, PropertyChangeMask | (rootChildrenUsers_ > 0 ? SubstructureNotifyMask : 0));
    XFlush(display_);
}

void X11EventConnection::updateRawMask() {
    if (!display_ || !xinputOpcode_) return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)];
    std::memset(bits, 0, sizeof bits);
    // With both counts at zero the mask stays all clear, which deselects the raw events.
    if (rawButtonUsers_ > 0) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
    }
    if (rawMotionUsers_ > 0) XISetMask(bits, XI_RawMotion);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display_, root_, &mask, 1);
    XFlush(display_);
}

void X11EventConnection::flush() {
    if (display_) XFlush(display_);
}

void X11EventConnection::dispatchPending() {
    if (!display_) return;
    // XPending also flushes our requests and reads the socket; a positive answer means XNextEvent
    // will not block.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        const bool haveData = event.type == GenericEvent && XGetEventData(display_, &event.xcookie);
        // Ids are copied because a listener may add or remove others. With 1, 2 and 3 registered,
        // if 1 removes 2, the lookup skips 2 and 3 still runs; one added meanwhile waits for the
        // next event.
        std::vector<int> ids;
        for (const auto& [id, listener] : listeners_)
            ids.push_back(id);
        for (int id : ids) {
            auto it = listeners_.find(id);
            if (it == listeners_.end()) continue;
            // Listeners run inside a GLib callback: nothing may escape.
            try {
                it->second(event);
            } catch (const std::exception& e) {
                log::critical(std::string("X event handler failed: ") + e.what());
            } catch (...) {
                log::critical("X event handler failed");
            }
        }
        // The cookie data ends here, so a listener must copy what it wants to keep.
        if (haveData) XFreeEventData(display_, &event.xcookie);
    }
}

bool X11EventConnection::withErrorsTrapped(const std::function<void()>& calls) { return trapErrors(calls, true); }

bool X11EventConnection::withReplyErrorsTrapped(const std::function<void()>& calls) { return trapErrors(calls, false); }

bool X11EventConnection::trapErrors(const std::function<void()>& calls, bool fenced) {
    if (!display_) return false;
    // The fences make every error of the calls, and only theirs, arrive while the handler is ours.
    if (fenced) XSync(display_, False);
    // Read after the first fence, so errors of earlier requests have already gone to the previous
    // handler. From 3, two failures give 5 and the answer is false.
    const int before = trappedErrors;
    auto* previous = XSetErrorHandler(countError);
    calls();
    if (fenced) XSync(display_, False);
    XSetErrorHandler(previous);
    return trappedErrors == before;
}

} // namespace tav
