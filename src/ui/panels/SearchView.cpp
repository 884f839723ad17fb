/*
 * Stacks the recorder above the message line and keeps that line hidden until there is a refusal
 * to show.
 */
#include "ui/panels/SearchView.hpp"

namespace tav {

SearchView::SearchView() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6) {
    set_valign(Gtk::ALIGN_CENTER);
    set_margin_start(10);
    set_margin_end(10);
    recorder_.set_size_request(-1, 38);
    pack_start(recorder_, false, false);
    // Plain text: the label never reads markup.
    message_.set_use_markup(false);
    message_.set_line_wrap(true);
    message_.set_justify(Gtk::JUSTIFY_CENTER);
    message_.set_max_width_chars(20);
    // ShortcutWindow calls show_all() on this view, which would otherwise reveal the empty label.
    message_.set_no_show_all(true);
    pack_start(message_, false, false);
}

} // namespace tav
