/*
 * Measures and draws a text whose movement is left to model_. setup hands the model the text and
 * its size, and mapping, unmapping and allocation are passed on to it. The model asks for a redraw
 * through onRedraw, and on_draw then fetches the positions at which to draw the text.
 */
#include "controls/ScrollingTextView.hpp"

#include <pangomm/layout.h>

namespace tav {

ScrollingTextView::ScrollingTextView(Scheduler& scheduler) : model_(scheduler) {
    model_.onRedraw = [this] { queue_draw(); };
}

const Pango::FontDescription& ScrollingTextView::textFont() {
    if (!textFont_) {
        if (font) {
            textFont_ = *font;
        } else {
            textFont_ = get_style_context()->get_font();
            // Keeps the theme's font but replaces its size with an absolute one, which does not
            // scale with the screen's resolution as points do.
            textFont_->set_absolute_size(14 * PANGO_SCALE);
        }
    }
    return *textFont_;
}

void ScrollingTextView::setup(std::optional<std::string> text) {
    Size measured;
    if (text) {
        auto layout = create_pango_layout(*text);
        layout->set_font_description(textFont());
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout->gobj(), &ink, &logical);
        // Converts from Pango units: 102400 becomes 100.
        measured = {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
    }
    model_.setup(std::move(text), measured);
    // New text need not bring a new allocation, so the current height is passed on here.
    model_.layout(get_allocated_height());
}

void ScrollingTextView::on_map() {
    Gtk::DrawingArea::on_map();
    model_.setMapped(true);
}

void ScrollingTextView::on_unmap() {
    model_.setMapped(false);
    Gtk::DrawingArea::on_unmap();
}

void ScrollingTextView::on_size_allocate(Gtk::Allocation& allocation) {
    Gtk::DrawingArea::on_size_allocate(allocation);
    model_.layout(allocation.get_height());
}

bool ScrollingTextView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const auto positions = model_.drawPositions();
    if (!model_.text()) return true;
    auto layout = create_pango_layout(*model_.text());
    layout->set_font_description(textFont());
    if (textColor) {
        cr->set_source_rgba(textColor->red, textColor->green, textColor->blue, textColor->alpha);
    } else {
        const Gdk::RGBA c = get_style_context()->get_color(get_state_flags());
        cr->set_source_rgba(c.get_red(), c.get_green(), c.get_blue(), c.get_alpha());
    }
    // One layout serves each position, so the copies look the same.
    for (const Point& at : positions) {
        cr->move_to(at.x, at.y);
        layout->show_in_cairo_context(cr);
    }
    return true;
}

} // namespace tav
