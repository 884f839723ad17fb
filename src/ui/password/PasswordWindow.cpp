/*
 * Sets up a fixed-size, undecorated window that paints its own rounded background and offers each
 * key press to its view first.
 */
#include "ui/password/PasswordWindow.hpp"

#include "controls/ImageOperations.hpp"
#include "controls/RoundedWindowShape.hpp"
#include "controls/ThemeHelper.hpp"

namespace tav {

PasswordWindow::PasswordWindow() {
    set_decorated(false);
    set_resizable(false);
    set_keep_above(true);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    // Keeps GTK from painting the window background, which on_draw does instead.
    set_app_paintable(true);
    keepRoundedShape(*this, kCornerRadius);
    add(passwordView);
    set_default_size(PasswordView::kWidth, PasswordView::kHeight);
}

bool PasswordWindow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const Rect all{0, 0, double(get_allocated_width()), double(get_allocated_height())};
    // The panel is painted first, since the base class draws the child widgets on top of it.
    paintRoundedMaskedPanel(cr, all, kCornerRadius, isDarkTheme());
    return Gtk::Window::on_draw(cr);
}

bool PasswordWindow::on_key_press_event(GdkEventKey* event) {
    // GTK's own handler would pass the key to the focused entry, so the view must be asked before
    // it.
    if (passwordView.performKeyEquivalent(event)) return true;
    return Gtk::Window::on_key_press_event(event);
}

} // namespace tav
