#pragma once
// Real input through the XTEST extension, on a connection of its own: what a person's mouse and
// keyboard would send, raw events included.
#include <initializer_list>
#include <string>

typedef struct _XDisplay Display;

namespace tav::test {

class XTestDriver {
  public:
    XTestDriver();
    ~XTestDriver();
    XTestDriver(const XTestDriver&) = delete;
    XTestDriver& operator=(const XTestDriver&) = delete;

    // Root coordinates (y down).
    void moveTo(int x, int y);
    // Through (viaX, viaY) to (x, y), both moves sent in one flush: the pointer passes the first spot at once
    // rather than after whatever pause this process meets between two sends (under load that pause outlasts a
    // dwell and turns a brush past the spot into a rest on it).
    void moveThrough(int viaX, int viaY, int x, int y);
    // A relative move, as a mouse pushing against the screen edge sends even when the pointer cannot move.
    void moveBy(int dx, int dy);
    void press(int button);
    void release(int button);
    void click(int button = 1);
    // A key by keysym, with modifier keysyms held around it.
    void key(unsigned long keysym, std::initializer_list<unsigned long> modifiers = {});
    // Letters and digits key by key, Shift held for a capital.
    void type(const std::string& text);
    void pointer(int& x, int& y) const;
    // Whether the window holding the keyboard focus, or one of its ancestors, covers exactly this root
    // rectangle (y down): a key sent before the window manager has moved the focus goes elsewhere.
    bool focusIsIn(int x, int y, int width, int height) const;

  private:
    void keyEvent(unsigned long keysym, bool down);
    Display* display_ = nullptr;
};

} // namespace tav::test
