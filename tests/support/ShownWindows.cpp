/*
 * Asks the X server, rather than GTK, which windows, menus and dialogs are on screen, and asks the
 * window manager to activate one. Each query runs on a short-lived connection of its own, so it
 * sees windows of every client. Some answers come from walking the window tree, others from the
 * lists and properties that the window manager keeps on the root window. Every answer is a
 * snapshot, so a test waiting for a change has to ask again.
 */
#include "support/ShownWindows.hpp"

#include "support/WindowProperties.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>

namespace tav::test {

namespace {

// Without a display the callback never runs and the answer is 0, which callers read as none or
// false. Callers that collect a list fill a captured variable and return a dummy 0, so their list
// simply stays empty.
int withDisplay(const std::function<int(Display*)>& ask) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    const int answer = ask(display);
    XCloseDisplay(display);
    return answer;
}

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The type property is a list in order of preference, so a menu type counts at any place in it.
bool typedAsMenu(Display* display, Window window) {
    const Atom popup = XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    const Atom dropdown = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
    for (const unsigned long atom : longsProperty(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM))
        if (atom == popup || atom == dropdown) return true;
    return false;
}

// The UTF-8 title is preferred; the older WM_NAME is read only when that one comes back empty.
std::string titleOf(Display* display, Window window) {
    std::string title = textProperty(display, window, "_NET_WM_NAME");
    if (!title.empty()) return title;
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        title = plain;
        XFree(plain);
    }
    return title;
}

// Searches depth first, because a window manager usually puts a client window inside a frame,
// leaving the titled window below the root's direct children. A window with the right title that
// is not viewable does not end the search: its children and siblings are still tried.
bool shownNamed(Display* display, Window window, const std::string& title) {
    if (titleOf(display, window) == title && viewable(display, window)) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = shownNamed(display, children[i], title);
    if (children) XFree(children);
    return found;
}

// Adds up the whole tree below the window, itself included, and does not stop at the first dialog
// as the searches for a title or a place do.
int dialogsIn(Display* display, Window window) {
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    int found = 0;
    if (viewable(display, window))
        for (const unsigned long atom : longsProperty(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM))
            if (atom == dialog) ++found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i)
        found += dialogsIn(display, children[i]);
    if (children) XFree(children);
    return found;
}

// A window that is not viewable ends this branch, since nothing inside it can be viewable either.
// The size compared leaves out the X border.
bool shownAt(Display* display, Window window, int x, int y, int width, int height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Attributes give a position relative to the parent, so the window's origin is translated to
    // the root: a client at (4, 24) in a frame at (100, 50) is compared as (104, 74).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child);
    if (rootX == x && rootY == y && attributes.width == width && attributes.height == height) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = shownAt(display, children[i], x, y, width, height);
    if (children) XFree(children);
    return found;
}

} // namespace

// Looks only at direct children of the root: override-redirect windows are left alone by the
// window manager, so menus are not moved into frames.
int shownMenus() {
    return withDisplay([](Display* display) {
        Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
        int menus = 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.override_redirect && typedAsMenu(display, children[i]))
                ++menus;
        }
        if (children) XFree(children);
        return menus;
    });
}

std::vector<MenuFrame> shownMenuFrames() {
    std::vector<MenuFrame> frames;
    withDisplay([&](Display* display) {
        Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.override_redirect && typedAsMenu(display, children[i]))
                frames.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
        }
        if (children) XFree(children);
        return 0;
    });
    return frames;
}

bool windowShownAt(int x, int y, int width, int height) {
    return withDisplay([&](Display* display) {
        // Starts from the root's children, so the root itself cannot match when a test asks for a
        // window filling the screen.
        Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
        bool found = false;
        for (unsigned i = 0; i < count && !found; ++i)
            found = shownAt(display, children[i], x, y, width, height);
        if (children) XFree(children);
        return int(found);
    });
}

bool windowShown(const std::string& title) {
    return withDisplay([&](Display* display) { return int(shownNamed(display, DefaultRootWindow(display), title)); });
}

// Takes the window manager's own list, which can also hold minimised windows. The set drops the
// list's order and makes it easy to compare before and after.
std::set<unsigned long> clientWindows() {
    std::set<unsigned long> windows;
    withDisplay([&](Display* display) {
        for (const unsigned long window :
             longsProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW))
            windows.insert(window);
        return 0;
    });
    return windows;
}

// Managed dialogs, shown or not; shownDialogFrames does the filtering by visibility.
std::set<unsigned long> dialogWindows() {
    std::set<unsigned long> dialogs;
    withDisplay([&](Display* display) {
        const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        for (const unsigned long window :
             longsProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW))
            for (const unsigned long type : longsProperty(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM))
                if (type == dialog) dialogs.insert(window);
        return 0;
    });
    return dialogs;
}

std::vector<DialogFrame> shownDialogFrames() {
    std::vector<DialogFrame> frames;
    // Fetched first, over a connection that is closed again by the time the next opens. Window ids
    // belong to the server, so they hold on both.
    const std::set<unsigned long> dialogs = dialogWindows();
    withDisplay([&](Display* display) {
        for (const unsigned long window : dialogs) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
            // Left, right, top, bottom.
            auto extents = longsProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
            // Missing extents become 0, leaving the bare client rectangle. With extents 4, 4, 24,
            // 4, a 300 by 200 client at (104, 74) gives a frame at (100, 50) of 308 by 228.
            extents.resize(4, 0);
            frames.push_back({window, x - int(extents[0]), y - int(extents[2]),
                              attributes.width + int(extents[0] + extents[1]),
                              attributes.height + int(extents[2] + extents[3])});
        }
        return 0;
    });
    return frames;
}

void activateWindow(unsigned long window) {
    withDisplay([&](Display* display) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        // Source 2 marks the request as coming from a pager, acting for the user, which window
        // managers tend to grant more readily than an application's own.
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        // Goes to the root with the masks a window manager listens on. It is only a request: the
        // call returns without waiting for the focus to move, so activeWindow may still give the
        // old window.
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        return 0;
    });
}

// 0 when there is no display or the property holds no window.
unsigned long activeWindow() {
    unsigned long active = 0;
    withDisplay([&](Display* display) {
        const auto ids = longsProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (!ids.empty()) active = ids[0];
        return 0;
    });
    return active;
}

// Walks the tree instead of the client list, so it also counts dialogs that no window manager has
// listed.
int shownDialogs() {
    return withDisplay([](Display* display) { return dialogsIn(display, DefaultRootWindow(display)); });
}

} // namespace tav::test
