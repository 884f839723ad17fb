/*
 * Draws a round "?" button and drives its popover from clicks and pointer crossings. Both kinds of
 * event ask model_ for an action, and apply carries it out, creating the popover when there is
 * something to show or hide. The popover's visibility feeds back into the next press decision and
 * into the colours that on_draw picks.
 */
#include "controls/buttons/InfoButton.hpp"

#include <pangomm/layout.h>

#include <cmath>

namespace tav {

namespace {
void setSource(const Cairo::RefPtr<Cairo::Context>& cr, const Rgba& c) {
    cr->set_source_rgba(c.red, c.green, c.blue, c.alpha);
}
} // namespace

InfoButton::InfoButton(Size frame) : geometry_(InfoButtonModel::geometry(frame)) {
    // A drawing area doesn't receive button or crossing events unless it asks for them.
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
    set_can_focus(false);
    set_size_request(int(std::round(geometry_.frame.width)), int(std::round(geometry_.frame.height)));
}

InfoButton::~InfoButton() {
    // The popover points at this button; it goes first.
    if (popover_) popover_->popdown();
    // Resetting it here destroys the popover while label_, its child, still exists; the label goes
    // afterwards with the other members.
    popover_.reset();
}

void InfoButton::setFillMode(bool value) {
    model_.fillMode = value;
    queue_draw();
}

void InfoButton::setPrimaryColor(const Rgba& c) {
    model_.primaryColor = c;
    queue_draw();
}

void InfoButton::setSecondaryColor(const Rgba& c) {
    model_.secondaryColor = c;
    queue_draw();
}

bool InfoButton::popoverShown() const { return popover_ && popover_->get_visible(); }

// Runs once and then returns early, so content and animatePopover are read only at the first need.
// Changing them later doesn't alter an existing popover.
void InfoButton::makePopover() {
    if (popover_) return;
    popover_ = std::make_unique<Gtk::Popover>(*this);
    popover_->set_position(Gtk::POS_RIGHT);
    popover_->set_transitions_enabled(animatePopover);
    label_ = std::make_unique<Gtk::Label>();
    label_->set_text(content);
    label_->set_selectable(false);
    label_->property_margin() = int(InfoButtonModel::kPopoverMargin);
    // Popping up shows the popover itself but not a hidden child, so the label has to be made
    // visible on its own.
    label_->show();
    popover_->add(*label_);
    // A modal popover takes the presses meant for this button: a click on the button still closes it.
    popover_->signal_button_press_event().connect(
        [this](GdkEventButton* event) {
            // Under the grab the event still names the window it happened in, which tells a press
            // on this button from one elsewhere. Returning false leaves the others to the
            // popover's own handling; the handler is connected to run before it.
            if (event->type != GDK_BUTTON_PRESS || event->button != 1 || !get_window() ||
                event->window != get_window()->gobj())
                return false;
            apply(InfoButtonModel::press(popoverShown()));
            return true;
        },
        false);
}

void InfoButton::apply(InfoButtonModel::PopoverAction action) {
    using Action = InfoButtonModel::PopoverAction;
    // Leaves before makePopover, so an event without an action doesn't fix the label text too
    // early.
    if (action == Action::none) return;
    makePopover();
    if (action == Action::show) {
        // Modal closes it on a click elsewhere. While hovering it stays modeless: a modal popover takes the
        // pointer grab, and the button would never hear the pointer leave.
        popover_->set_modal(!model_.showOnHover);
        popover_->popup();
    } else {
        popover_->popdown();
    }
}

bool InfoButton::on_button_press_event(GdkEventButton* event) {
    // The extra double and triple click events are swallowed, because ordinary presses come with
    // them and have already been handled.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1) return true;
    makePopover();
    apply(InfoButtonModel::press(popoverShown()));
    return true;
}

void InfoButton::crossing(GdkEventCrossing* event, bool inside) {
    // A modal popover taking the pointer grab sends a leave while the pointer stays put: not a crossing.
    if (event->mode == GDK_CROSSING_GTK_GRAB || event->mode == GDK_CROSSING_GRAB) return;
    const bool grabEnded = event->mode == GDK_CROSSING_GTK_UNGRAB || event->mode == GDK_CROSSING_UNGRAB;
    // This only schedules a draw. on_draw runs later from the main loop and so sees the popover
    // state that apply leaves behind.
    queue_draw();
    apply(model_.crossing(inside, grabEnded));
}

bool InfoButton::on_enter_notify_event(GdkEventCrossing* event) {
    crossing(event, true);
    return false;
}

bool InfoButton::on_leave_notify_event(GdkEventCrossing* event) {
    crossing(event, false);
    return false;
}

bool InfoButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const auto colors = model_.colors(popoverShown());
    const Rect& c = geometry_.circle;
    cr->save();
    cr->translate(c.x + c.width / 2, c.y + c.height / 2);
    cr->scale(c.width / 2, c.height / 2);
    cr->arc(0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, but the scale does not. Stroking under the scale would
    // multiply the line width by the radius.
    cr->restore();
    setSource(cr, colors.circle);
    if (colors.filled) {
        cr->fill();
    } else {
        cr->set_line_width(1);
        cr->stroke();
    }
    auto layout = create_pango_layout("?");
    Pango::FontDescription font = get_style_context()->get_font();
    // An absolute size is in Pango units, PANGO_SCALE to the pixel, and doesn't grow with the
    // screen's font resolution.
    font.set_absolute_size(geometry_.fontSize * PANGO_SCALE);
    layout->set_font_description(font);
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    const double s = geometry_.frame.width;
    setSource(cr, colors.glyph);
    // The point is the top left corner of the text. With a side of 20 and a glyph box of 7 by 15,
    // it is (6.5, 2.5); dividing by 2.0 keeps the half pixels. The side serves both axes because
    // the height follows the width.
    cr->move_to(s / 2 - w / 2.0, s / 2 - h / 2.0);
    layout->show_in_cairo_context(cr);
    return true;
}

} // namespace tav
