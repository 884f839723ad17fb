#include "support/ShownWindows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>

namespace tav::test {

namespace {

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

bool typedAsMenu(Display* display, Window window) {
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom popup = XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    const Atom dropdown = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, type, 0, 16, False, XA_ATOM, &actual, &format, &count, &after, &data) !=
            Success ||
        !data)
        return false;
    bool menu = false;
    for (unsigned long i = 0; i < count && !menu; ++i) {
        const Atom atom = reinterpret_cast<Atom*>(data)[i];
        menu = atom == popup || atom == dropdown;
    }
    XFree(data);
    return menu;
}

std::string titleOf(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &actual, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        title = plain;
        XFree(plain);
    }
    return title;
}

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

bool shownAt(Display* display, Window window, int x, int y, int width, int height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    int rootX = 0, rootY = 0;
    Window child = 0;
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

bool windowShownAt(int x, int y, int width, int height) {
    return withDisplay([&](Display* display) {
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

} // namespace tav::test
