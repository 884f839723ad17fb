/*
 * Sends made-up pointer and keyboard input to the X server and asks it where the pointer and the
 * focus are. The public input methods end in XSync, so the server has taken the input in by the
 * time they return; whether the program under test has handled it yet is another matter. Keys go
 * through one private helper that leaves the sync to its caller.
 */
#include "support/XTestDriver.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <stdexcept>

namespace tav::test {

XTestDriver::XTestDriver() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("XTestDriver: no X display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("XTestDriver: no XTEST extension");
}

XTestDriver::~XTestDriver() {
    if (display_) XCloseDisplay(display_);
}

void XTestDriver::moveTo(int x, int y) {
    // Screen -1 means the one the pointer is on. The last argument is a delay in milliseconds, and
    // CurrentTime is 0, so the move happens at once.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XTestDriver::moveThrough(int viaX, int viaY, int x, int y) {
    XTestFakeMotionEvent(display_, -1, viaX, viaY, CurrentTime);
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XTestDriver::moveBy(int dx, int dy) {
    XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
    XSync(display_, False);
}

void XTestDriver::press(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    XSync(display_, False);
}

void XTestDriver::release(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display_, False);
}

void XTestDriver::click(int button) {
    press(button);
    release(button);
}

void XTestDriver::keyEvent(unsigned long keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // Code 0 means that no key of the current keyboard mapping carries the keysym.
    if (code == 0) throw std::runtime_error("XTestDriver: keysym has no key");
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
}

// Modifiers go down in the order given and come up in reverse: with Control and Shift the server
// sees Control down, Shift down, key down, key up, Shift up, Control up.
void XTestDriver::key(unsigned long keysym, std::initializer_list<unsigned long> modifiers) {
    for (auto m : modifiers)
        keyEvent(m, true);
    keyEvent(keysym, true);
    keyEvent(keysym, false);
    for (auto it = modifiers.end(); it != modifiers.begin();)
        keyEvent(*--it, false);
    XSync(display_, False);
}

// For letters and digits the keysym equals the character code, so the character is passed on
// directly. A capital shares its key with the small letter, so Shift has to be held to tell them
// apart.
void XTestDriver::type(const std::string& text) {
    for (const char c : text) {
        if (std::isupper(static_cast<unsigned char>(c)))
            key(static_cast<unsigned long>(c), {XK_Shift_L});
        else
            key(static_cast<unsigned long>(c));
    }
}

void XTestDriver::pointer(int& x, int& y) const {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
}

bool XTestDriver::focusIsIn(int x, int y, int width, int height) const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    const Window rootWindow = DefaultRootWindow(display_);
    // Climbs from the focus window through its parents, since the focus may sit on an inner window
    // while the wanted rectangle belongs to an outer one or to the window manager's frame. No
    // focus (0) and PointerRoot are not windows to climb from.
    for (Window w = focus; w != 0 && w != PointerRoot && w != rootWindow;) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, w, &attributes)) return false;
        int rootX = 0, rootY = 0;
        Window child = 0;
        // A window's own x and y are relative to its parent, so its origin is translated to root
        // coordinates before comparing.
        XTranslateCoordinates(display_, w, rootWindow, 0, 0, &rootX, &rootY, &child);
        if (rootX == x && rootY == y && attributes.width == width && attributes.height == height) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return false;
        // Just the parent is wanted, but Xlib allocates the list of children along with it.
        if (children) XFree(children);
        w = parent;
    }
    return false;
}

} // namespace tav::test
