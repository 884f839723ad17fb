#include "platform/X11TrackerWindows.hpp"

#include "platform/X11EventConnection.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tav {

namespace {

// A window property of 32-bit items (longs on the client side), empty when absent.
std::vector<unsigned long> cardinals(Display* d, Window w, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actualType, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        auto* items = reinterpret_cast<unsigned long*>(data);
        out.assign(items, items + count);
    }
    if (data) XFree(data);
    return out;
}

} // namespace

X11TrackerWindows::X11TrackerWindows(X11EventConnection& connection, Scheduler& scheduler)
    : connection_(connection),
      scheduler_(scheduler) {
    if (GdkScreen* screen = gdk_screen_get_default())
        scale_ = std::max(1, gdk_window_get_scale_factor(gdk_screen_get_root_window(screen)));
    listener_ = connection_.addListener([this](const XEvent& e) { handle(e); });
}

X11TrackerWindows::~X11TrackerWindows() {
    raiseQueued_.cancel();
    connection_.removeListener(listener_);
    if (childrenSelected_) connection_.releaseRootChildren();
    if (buttonsSelected_) connection_.releaseRawButtons();
    for (auto& [id, t] : trackers_) {
        if (t.inside) connection_.releaseRawMotion();
        if (connection_.isOpen()) XDestroyWindow(connection_.display(), t.xid);
    }
    connection_.flush();
}

void X11TrackerWindows::setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

int X11TrackerWindows::create() {
    const int id = nextId_++;
    Tracker t;
    if (Display* d = connection_.display()) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = EnterWindowMask | LeaveWindowMask;
        t.xid = XCreateWindow(d, connection_.rootWindow(), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                              CWOverrideRedirect | CWEventMask, &attributes);
        XStoreName(d, t.xid, "tavloren-edge-tracker");
        // Hidden trackers wait at the bottom, where a window restacked just above one is below the shown ones.
        XLowerWindow(d, t.xid);
        connection_.flush();
        stacking_.add(t.xid);
    }
    trackers_.emplace(id, t);
    return id;
}

unsigned long X11TrackerWindows::xid(int window) const {
    auto it = trackers_.find(window);
    return it == trackers_.end() ? 0 : it->second.xid;
}

void X11TrackerWindows::place(int window, const Rect& frame) {
    auto it = trackers_.find(window);
    Display* d = connection_.display();
    if (it == trackers_.end() || !d) return;
    Tracker& t = it->second;
    const auto device = [this](double v) { return int(std::lround(v * scale_)); };
    t.frame = {device(frame.x), device(frame.y), std::max(1, device(frame.width)), std::max(1, device(frame.height))};
    t.shown = true;
    // X reports a window mapped under a resting pointer as entered. The pointer did not come to the edge, so
    // that is no visit: otherwise a rebuild while the pad slides in would slide it out again at once.
    int x = 0, y = 0;
    if (!t.inside && pointer(x, y) && t.frame.contains(x, y)) {
        t.inside = true;
        connection_.retainRawMotion();
    }
    // Selected before the map, so a change after it still arrives as an event.
    stacking_.setShown(t.xid, true);
    select();
    XMoveResizeWindow(d, t.xid, t.frame.x, t.frame.y, unsigned(t.frame.width), unsigned(t.frame.height));
    XMapRaised(d, t.xid);
    connection_.flush();
}

void X11TrackerWindows::hide(int window) {
    auto it = trackers_.find(window);
    Display* d = connection_.display();
    if (it == trackers_.end() || !d) return;
    Tracker& t = it->second;
    // Hiding under the pointer counts as the pointer leaving, or the tracker would stay armed in the pool.
    setInside(window, t, false, 0, 0);
    t.shown = false;
    t.frame = {};
    XUnmapWindow(d, t.xid);
    XMoveResizeWindow(d, t.xid, 0, 0, 1, 1);
    XLowerWindow(d, t.xid);
    stacking_.setShown(t.xid, false);
    select();
    connection_.flush();
}

void X11TrackerWindows::raise(int window) {
    auto it = trackers_.find(window);
    Display* d = connection_.display();
    if (it == trackers_.end() || !d || !it->second.shown) return;
    XRaiseWindow(d, it->second.xid);
    connection_.flush();
}

X11TrackerWindows::Tracker* X11TrackerWindows::byXid(unsigned long xid, int* id) {
    for (auto& [key, t] : trackers_)
        if (t.xid == xid) {
            if (id) *id = key;
            return &t;
        }
    return nullptr;
}

bool X11TrackerWindows::pointer(int& x, int& y) {
    Display* d = connection_.display();
    if (!d) return false;
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    return XQueryPointer(d, connection_.rootWindow(), &root, &child, &x, &y, &wx, &wy, &mask);
}

void X11TrackerWindows::setInside(int id, Tracker& t, bool inside, int x, int y) {
    if (t.inside == inside) return;
    t.inside = inside;
    if (inside) {
        connection_.retainRawMotion();
        if (handlers_.entered) handlers_.entered(id, Point{double(x) / scale_, double(y) / scale_});
    } else {
        connection_.releaseRawMotion();
        if (handlers_.left) handlers_.left(id);
    }
}

void X11TrackerWindows::pointerMoved() {
    for (auto& [id, t] : trackers_) {
        if (!t.inside) continue;
        int x = 0, y = 0;
        if (!pointer(x, y)) return;
        // A crossing lost to a grab shows here: the pointer is no longer on the tracker.
        if (!t.frame.contains(x, y)) {
            setInside(id, t, false, x, y);
        } else if (handlers_.moved) {
            handlers_.moved(id, Point{double(x) / scale_, double(y) / scale_});
        }
        return;
    }
}

void X11TrackerWindows::handle(const XEvent& e) {
    switch (e.type) {
    case EnterNotify:
    case LeaveNotify: {
        const XCrossingEvent& c = e.xcrossing;
        int id = 0;
        Tracker* t = byXid(c.window, &id);
        if (!t || !t->shown) return;
        // A press on the column makes the window manager's grab send leave-then-enter with the pointer
        // unmoved; only the position tells whether it really left.
        const bool inside = c.mode == NotifyNormal ? e.type == EnterNotify : t->frame.contains(c.x_root, c.y_root);
        setInside(id, *t, inside, c.x_root, c.y_root);
        return;
    }
    case GenericEvent:
        if (e.xcookie.extension != connection_.xinputOpcode()) return;
        if (e.xcookie.evtype == XI_RawMotion) pointerMoved();
        if (e.xcookie.evtype == XI_RawButtonPress || e.xcookie.evtype == XI_RawButtonRelease) buttonEvent(e);
        return;
    case CreateNotify:
        raiseIfCovered({TrackerStacking::Change::created, e.xcreatewindow.window});
        return;
    case ReparentNotify:
        if (e.xreparent.parent == connection_.rootWindow())
            raiseIfCovered({TrackerStacking::Change::created, e.xreparent.window});
        return;
    case MapNotify:
        raiseIfCovered({TrackerStacking::Change::mapped, e.xmap.window});
        return;
    case ConfigureNotify:
        raiseIfCovered({TrackerStacking::Change::configured, e.xconfigure.window, e.xconfigure.above});
        return;
    case CirculateNotify:
        raiseIfCovered({e.xcirculate.place == PlaceOnTop ? TrackerStacking::Change::circulatedToTop
                                                         : TrackerStacking::Change::circulatedToBottom,
                        e.xcirculate.window});
        return;
    default:
        return;
    }
}

void X11TrackerWindows::raiseIfCovered(const TrackerStacking::Event& event) { apply(stacking_.answer(event), 0); }

void X11TrackerWindows::buttonEvent(const XEvent& e) {
    const auto* raw = static_cast<const XIRawEvent*>(e.xcookie.data);
    if (!raw) return;
    if (e.xcookie.evtype == XI_RawButtonPress)
        stacking_.pressed(raw->detail);
    else
        apply(stacking_.released(raw->detail), raw->deviceid);
}

void X11TrackerWindows::select() {
    // Raw buttons first: selected before the question about them, so a release after its answer arrives; the
    // root's children before the trackers are raised again, so a change after that arrives too.
    if (stacking_.listening() != buttonsSelected_) {
        buttonsSelected_ = !buttonsSelected_;
        buttonsSelected_ ? connection_.retainRawButtons() : connection_.releaseRawButtons();
    }
    if (stacking_.watching() != childrenSelected_) {
        childrenSelected_ = !childrenSelected_;
        childrenSelected_ ? connection_.retainRootChildren() : connection_.releaseRootChildren();
    }
}

void X11TrackerWindows::apply(TrackerStacking::Answer answer, int device) {
    select();
    switch (answer) {
    case TrackerStacking::Answer::raise:
        queueRaise();
        return;
    case TrackerStacking::Answer::askButtons:
        apply(stacking_.buttonsDown(heldButtons(device)), device);
        return;
    case TrackerStacking::Answer::nothing:
        return;
    }
}

int X11TrackerWindows::clientPointer() {
    Display* d = connection_.display();
    // None until the server picks one at the connection's first core pointer request: asked again until then.
    if (!clientPointer_ && d && connection_.xinputOpcode()) XIGetClientPointer(d, 0, &clientPointer_);
    return clientPointer_;
}

std::set<int> X11TrackerWindows::heldButtons(int device) {
    Display* d = connection_.display();
    if (!device) device = clientPointer();
    // Without XInput no release would be heard: never stop watching.
    if (!d || !connection_.xinputOpcode() || !device) return {};
    Window root = 0, child = 0;
    double rootX = 0, rootY = 0, x = 0, y = 0;
    XIButtonState buttons{};
    XIModifierState modifiers{};
    XIGroupState group{};
    bool answered = false;
    connection_.withReplyErrorsTrapped([&] {
        answered = XIQueryPointer(d, device, connection_.rootWindow(), &root, &child, &rootX, &rootY, &x, &y, &buttons,
                                  &modifiers, &group);
    });
    std::set<int> down;
    for (int bit = 1; answered && bit < buttons.mask_len * 8; ++bit)
        if (XIMaskIsSet(buttons.mask, bit)) down.insert(bit);
    if (buttons.mask) XFree(buttons.mask);
    return down;
}

void X11TrackerWindows::queueRaise() {
    if (raiseQueued_.isPending()) return;
    bool anyShown = std::any_of(trackers_.begin(), trackers_.end(), [](const auto& kv) { return kv.second.shown; });
    if (!anyShown) return;
    // One raise per loop turn: raising on every event, our own included, never settles.
    raiseQueued_ = scheduler_.post([this] { raiseShown(); });
}

void X11TrackerWindows::raiseShown() {
    Display* d = connection_.display();
    if (!d) return;
    // Top first, the newest on top as showing them in order leaves them: the server sends nothing for trackers
    // already in place, so raising them after every drag costs nothing unless another window came above them.
    std::vector<Window> topFirst;
    for (auto it = trackers_.rbegin(); it != trackers_.rend(); ++it)
        if (it->second.shown) topFirst.push_back(it->second.xid);
    if (topFirst.empty()) return;
    XRaiseWindow(d, topFirst.front());
    XRestackWindows(d, topFirst.data(), int(topFirst.size()));
    connection_.flush();
}

std::optional<TrackerWindows::WindowList> X11TrackerWindows::windowList() {
    Display* d = connection_.display();
    if (!d) return std::nullopt;
    if (atoms_.empty()) {
        // One round trip for all of them, once.
        const char* names[] = {"_NET_CLIENT_LIST_STACKING", "_NET_SUPPORTING_WM_CHECK",
                               "_NET_CURRENT_DESKTOP",      "_NET_WM_STATE",
                               "_NET_WM_STATE_HIDDEN",      "_NET_WM_STATE_FULLSCREEN",
                               "_NET_WM_WINDOW_TYPE",       "_NET_WM_WINDOW_TYPE_DESKTOP",
                               "_NET_WM_WINDOW_TYPE_DOCK",  "_NET_WM_DESKTOP",
                               "_NET_FRAME_EXTENTS"};
        std::vector<Atom> atoms(std::size(names));
        if (!XInternAtoms(d, const_cast<char**>(names), int(std::size(names)), False, atoms.data()))
            return std::nullopt;
        atoms_.assign(atoms.begin(), atoms.end());
    }
    const Atom clientListStacking = atoms_[0], supportingWmCheck = atoms_[1], currentDesktop = atoms_[2],
               state = atoms_[3], hidden = atoms_[4], fullscreen = atoms_[5], type = atoms_[6], typeDesktop = atoms_[7],
               typeDock = atoms_[8], desktop = atoms_[9], extents = atoms_[10];
    const Window root = connection_.rootWindow();
    std::optional<WindowList> result;
    connection_.withErrorsTrapped([&] {
        const auto stacking = cardinals(d, root, clientListStacking, XA_WINDOW);
        // An empty list from a window manager is a list; no window manager publishes none.
        if (stacking.empty() && cardinals(d, root, supportingWmCheck, XA_WINDOW).empty()) return;
        WindowList list;
        const auto current = cardinals(d, root, currentDesktop, XA_CARDINAL);
        if (!current.empty()) list.currentDesktop = std::uint32_t(current[0]);
        // The list runs bottom to top.
        for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
            const Window w = *it;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(d, w, &attributes)) continue;
            int x = 0, y = 0;
            Window child = 0;
            if (!XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child)) continue;
            long left = x, top = y, width = attributes.width, height = attributes.height;
            const auto e = cardinals(d, w, extents, XA_CARDINAL);
            if (e.size() == 4) {
                left -= long(e[0]);
                top -= long(e[2]);
                width += long(e[0] + e[1]);
                height += long(e[2] + e[3]);
            }
            ListedWindow lw;
            lw.frame = {double(left) / scale_, double(top) / scale_, double(width) / scale_, double(height) / scale_};
            lw.mapped = attributes.map_state == IsViewable;
            for (unsigned long s : cardinals(d, w, state, XA_ATOM)) {
                lw.hidden |= s == hidden;
                lw.fullscreen |= s == fullscreen;
            }
            for (unsigned long t : cardinals(d, w, type, XA_ATOM))
                lw.desktopOrDock |= t == typeDesktop || t == typeDock;
            const auto on = cardinals(d, w, desktop, XA_CARDINAL);
            if (!on.empty()) lw.desktop = std::uint32_t(on[0]);
            list.frontToBack.push_back(lw);
        }
        result = std::move(list);
    });
    return result;
}

} // namespace tav
