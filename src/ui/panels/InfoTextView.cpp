/*
 * Shows styled text in a text view that can be neither edited nor focused. setText() first puts
 * the whole string into the buffer, then lays a font tag over each run, so the offsets of the runs
 * refer to the finished text. The tags live in the buffer's tag table and are shared by all runs
 * of the same style.
 */
#include "ui/panels/InfoTextView.hpp"

#include <gtkmm/cssprovider.h>

#include <cmath>

namespace tav {

InfoTextView::InfoTextView() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
    textView_.set_editable(false);
    textView_.set_cursor_visible(false);
    textView_.set_can_focus(false);
    textView_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    // With no horizontal scrolling the lines wrap at the window's width, and only the height can
    // overflow.
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_margin_top(15);
    scroller_.set_margin_bottom(15);
    scroller_.set_margin_start(10);
    scroller_.set_margin_end(10);
    scroller_.set_hexpand(true);
    scroller_.set_vexpand(true);
    auto css = Gtk::CssProvider::create();
    css->load_from_data("textview, textview text { background-color: transparent; color: @theme_fg_color; }");
    textView_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    scroller_.add(textView_);
    pack_start(scroller_, true, true);
}

void InfoTextView::setText(const RtfText& text) {
    auto buffer = textView_.get_buffer();
    // This drops the old text and the tags applied to it, but the tag table stays, so a later text
    // finds the earlier tags by name.
    buffer->set_text(text.text);
    auto table = buffer->get_tag_table();
    auto tagFor = [&](const RtfStyle& style) {
        // The name is the lookup key: bold at size 12 gives "rtf-b48". Sizes are told apart in
        // quarter steps, so 12.1 also rounds to 48 and takes the tag already made for 12.
        const std::string name = std::string("rtf-") + (style.bold ? "b" : "") + (style.italic ? "i" : "") +
                                 (style.underline ? "u" : "") + std::to_string(std::lround(style.fontSize * 4));
        if (auto found = table->lookup(name)) return found;
        auto tag = buffer->create_tag(name);
        // One description for the whole font: setting it unsets whatever it leaves out. One point is one pixel.
        Pango::FontDescription font;
        font.set_weight(style.bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
        font.set_style(style.italic ? Pango::STYLE_ITALIC : Pango::STYLE_NORMAL);
        // An absolute size is in Pango units per pixel and ignores the font resolution: 12 becomes
        // 12 * 1024 = 12288.
        font.set_absolute_size(style.fontSize * PANGO_SCALE);
        tag->property_font_desc() = font;
        tag->property_underline() = style.underline ? Pango::UNDERLINE_SINGLE : Pango::UNDERLINE_NONE;
        return tag;
    };
    for (const auto& run : text.runs)
        buffer->apply_tag(tagFor(run.style), buffer->get_iter_at_offset(int(run.start)),
                          buffer->get_iter_at_offset(int(run.start + run.length)));
}

std::string InfoTextView::plainText() const { return textView_.get_buffer()->get_text(); }

void InfoTextView::pinToSuperview() {
    set_hexpand(true);
    set_vexpand(true);
    queue_resize();
}

} // namespace tav
