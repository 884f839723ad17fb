/*
 * Connects the GTK window to whoever listens through events_: key presses and the loss of focus go
 * out, while loading, presenting and fading come in as calls. Without a listener the key and focus
 * handlers do nothing. Loading goes from the resource lookup through the RTF reader into the text
 * view, and the view is changed only when the reader returns a text.
 */
#include "ui/panels/InfoTextWindow.hpp"

#include "platform/Log.hpp"
#include "platform/ScreenSpace.hpp"
#include "ui/panels/InfoTextResource.hpp"

#include <gdk/gdkx.h>
#include <glibmm/fileutils.h>
#include <gtk/gtk.h>

#include <cmath>

namespace tav {

InfoTextWindow::InfoTextWindow(std::string resourceDirectory)
    : PanelWindow("", cornerRadius, PanelFill::translucent),
      resourceDirectory_(std::move(resourceDirectory)) {
    add(infoTextView_);
    infoTextView_.show_all();

    signal_key_press_event().connect(
        [this](GdkEventKey* event) {
            // A modifier on its own is no key press yet.
            if (!event->is_modifier && events_) events_->keyDown();
            // The handler is connected ahead of the default one, so returning true stops every key
            // here, lone modifiers included.
            return true;
        },
        false);
    callWhenLeft([this] {
        if (events_) events_->resignedKey();
    });
}

InfoTextWindow::~InfoTextWindow() { events_ = nullptr; }

std::optional<Rect> InfoTextWindow::mainScreenFrame() const {
    const auto screen = ScreenSpace::shared().mainScreen();
    if (!screen) return std::nullopt;
    return screen->frame;
}

void InfoTextWindow::loadText(const std::string& resourceName) {
    if (const auto path =
            InfoTextResource::find(resourceDirectory_, resourceName, InfoTextResource::sessionLanguageCode())) {
        // Stays empty when the read fails and still goes to the reader, whose result decides
        // whether the view changes.
        std::string contents;
        try {
            contents = Glib::file_get_contents(*path);
        } catch (const Glib::Error& error) {
            log::warning("Info text " + *path + ": " + std::string(error.what()));
        }
        if (const auto text = RtfReader::read(contents))
            infoTextView_.setText(*text);
        else
            log::warning("Info text " + *path + " is no readable RTF");
    }
    infoTextView_.pinToSuperview();
    queue_draw();
}

// sizedTo() carries the size along with the position, so the window takes on the whole frame and
// not just its corner.
void InfoTextWindow::present(const Rect& frame) { PanelWindow::present(PanelPlace::sizedTo(frame)); }

void InfoTextWindow::fadeOut(std::function<void()> done) { PanelWindow::fadeOut(std::move(done)); }

} // namespace tav
