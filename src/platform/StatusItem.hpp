#pragma once
// The program's icon in the desktop's tray, as the status-item logic sees it: clicks come in as events and
// the image goes out.
#include <gdkmm/pixbuf.h>

#include <functional>

namespace tav {

struct StatusItemEvent {
    // A tray host that reports only whole clicks sends leftUp for a click, rightUp for a context click and
    // menu when it asks for the menu outright; the embedded icon also sends leftDown.
    enum class Kind { leftDown, leftUp, rightUp, menu };
    Kind kind;
    // GdkModifierType of the keyboard and pointer when the event happened.
    unsigned state = 0;
    // The click landed on a tray host's window, another program's, so the click-outside watch saw it too.
    bool outsideClick = false;
};

class StatusItem {
  public:
    using EventHandler = std::function<void(const StatusItemEvent&)>;

    virtual ~StatusItem() = default;
    virtual void setEventHandler(EventHandler handler) = 0;
    // Nothing is shown until the first image arrives.
    virtual void setImage(const Glib::RefPtr<Gdk::Pixbuf>& image) = 0;
    // GdkModifierType of the keyboard and pointer now (GDK_BUTTON1_MASK while the left button is held).
    virtual unsigned pointerState() const = 0;
};

} // namespace tav
