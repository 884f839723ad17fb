/*
 * Draws a flat button and turns raw GTK pointer events into reports. Presses, motions, releases,
 * crossings and broken grabs go to press_, whose answer says whether the on state flipped and what
 * to report; a flip refreshes the colours before the callbacks run. Changes of content go through
 * layoutContent, which measures and places icon and title, and changes of colour or state through
 * updateAppearance, which sets the targets in layers_. Both queue a redraw, and on_draw only hands
 * the stored frames and images to layers_.
 */
#include "controls/PadButton.hpp"

#include <gtkmm/window.h>
#include <pangomm/layout.h>

#include <cmath>

namespace tav {

PadButton::PadButton(Rect frame) : frame_(frame) {
    // Motion is asked for only while button 1 is held, so plain hovering sends no motion events.
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK | Gdk::ENTER_NOTIFY_MASK |
               Gdk::LEAVE_NOTIFY_MASK);
    set_can_focus(false);
    // The false puts this handler before GTK's default one. A lost grab may mean that no release
    // follows, so the press has to be ended here.
    signal_grab_broken_event().connect(sigc::mem_fun(*this, &PadButton::grabBroken), false);
    // One positive side is enough to request both: a frame 30 wide and 0 high asks for 30 by 0.
    // With neither, the size is left to GTK.
    if (frame.width > 0 || frame.height > 0)
        set_size_request(int(std::round(frame.width)), int(std::round(frame.height)));
    // There is no image yet, so this only stores a zero offset in place of none.
    setImageOffset(Size{0, 0});
    // Also runs updateAppearance, which gives the layers their colours before the first draw.
    setMomentary(true);
}

// Animations stop while the widget that layers_ refers to still exists.
PadButton::~PadButton() { layers_.removeAnimations(); }

void PadButton::setMomentary(bool value) {
    press_.momentary = value;
    updateAppearance(press_.on);
}

void PadButton::setButtonColor(const Rgba& c) {
    colors_.buttonColor = c;
    updateAppearance(press_.on);
}

void PadButton::setActiveButtonColor(const Rgba& c) {
    colors_.activeButtonColor = c;
    updateAppearance(press_.on);
}

void PadButton::setImageOffset(std::optional<Size> offset) {
    imageOffset_ = offset;
    updateIcon();
}

void PadButton::setTitle(const std::string& title) {
    title_ = title;
    // Without a font the title cannot be measured; it is kept, and setFont lays it out later.
    if (font_) layoutContent();
}

void PadButton::setFont(std::optional<Pango::FontDescription> font) {
    font_ = std::move(font);
    if (font_) layoutContent();
}

void PadButton::setImage(std::optional<Image> image) {
    image_ = std::move(image);
    updateIcon();
}

void PadButton::setAlternateImage(std::optional<Image> image) {
    alternateImage_ = std::move(image);
    updateIcon();
}

void PadButton::setImagePosition(ImagePosition position) {
    imagePosition_ = position;
    layoutContent();
}

void PadButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    set_opacity(enabled ? 1.0 : 0.5);
    applyPassThrough();
}

// Before the widget is realized there is no window and this does nothing; on_realize runs it
// again, so setEnabled may be called at any time.
void PadButton::applyPassThrough() {
    // A disabled button answers no hit: presses reach whatever lies behind it.
    if (auto window = get_window()) gdk_window_set_pass_through(window->gobj(), !enabled_);
}

void PadButton::on_realize() {
    // The base class creates the window that applyPassThrough needs, so it goes first.
    Gtk::DrawingArea::on_realize();
    applyPassThrough();
}

void PadButton::updateIcon() {
    // Without a main image the alternate's frame is not computed either; setImage comes back here
    // and catches up.
    if (!image_) return;
    const Size s = image_->size();
    iconSize_ = s;
    iconMask_ = flatButtonIconMask({0, 0, s.width, s.height}, s, imageOffset_);
    if (alternateImage_) altFrame_ = {0, 0, alternateImage_->size().width, alternateImage_->size().height};
    layoutContent();
}

void PadButton::layoutContent() {
    Size title;
    if (font_ && !title_.empty()) {
        auto layout = create_pango_layout(title_);
        layout->set_font_description(*font_);
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout->gobj(), &ink, &logical);
        // Pango measures in units of 1/1024: a logical width of 20480 is 20.
        title = {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
    }
    Size bounds{double(get_allocated_width()), double(get_allocated_height())};
    // GTK reports 1 by 1 before the first allocation, so the constructor's frame stands in. Both
    // sides must be that small: 1 by 24 counts as a real size.
    if (bounds.width <= 1 && bounds.height <= 1) bounds = frame_.size();
    const auto l = layoutPadButton({bounds, iconSize_, title, 0, {}, imagePosition_}, iconFrame_.origin());
    iconFrame_ = l.icon;
    titleFrame_ = l.title;
    queue_draw();
}

void PadButton::updateAppearance(bool on) {
    // Fades still running towards the former state's colours must end before new ones start.
    layers_.removeAnimations();
    // By default switching on takes 0 s and switching off 0.1 s: a press shows at once, a release
    // fades.
    const double d = on ? onAnimationDuration : offAnimationDuration;
    const auto a = padButtonAppearance(colors_, on, bool(alternateImage_));
    using Layer = ButtonLayers::Layer;
    layers_.animate(Layer::background, a.background, d);
    layers_.animate(Layer::border, a.border, d);
    // The title colour is set directly, without a fade.
    layers_.text = a.text;
    if (a.icon) layers_.animate(Layer::icon, *a.icon, d);
    if (a.altIcon) layers_.animate(Layer::altIcon, *a.altIcon, d);
    if (a.glow) layers_.animate(Layer::glow, *a.glow, d);
    queue_draw();
}

void PadButton::on_size_allocate(Gtk::Allocation& allocation) {
    // The base class stores the allocation, which layoutContent then reads back.
    Gtk::DrawingArea::on_size_allocate(allocation);
    layoutContent();
}

bool PadButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    ButtonLayers::Content c;
    // The content borrows members by pointer for this one paint; null stands for an absent image
    // or font.
    c.icon = image_ ? &*image_ : nullptr;
    c.iconFrame = iconFrame_;
    c.iconMask = iconMask_;
    c.iconTinted = true; // the icon always shows its colour through the image
    c.altIcon = alternateImage_ ? &*alternateImage_ : nullptr;
    c.altIconFrame = altFrame_;
    c.title = &title_;
    c.font = font_ ? &*font_ : nullptr;
    c.titleFrame = titleFrame_;
    c.glowRadius = colors_.glowRadius;
    c.glowOpacity = colors_.glowOpacity;
    layers_.paint(cr, c);
    return true;
}

void PadButton::flip(bool flipped) {
    if (flipped) updateAppearance(press_.on);
}

void PadButton::report(const Callback& callback, GdkEvent* event) {
    if (callback) callback(*this, event);
}

bool PadButton::on_button_press_event(GdkEventButton* event) {
    if (!enabled_) return false;
    auto* e = reinterpret_cast<GdkEvent*>(event);
    if (event->type != GDK_BUTTON_PRESS) return true; // double and triple clicks follow an ordinary press
    // A right click is reported at the press and never reaches press_, so it neither flips the
    // button nor starts a drag.
    if (event->button == 3) {
        report(onRightClick, e);
        return true;
    }
    if (event->button != 1) return true;
    Point origin;
    if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) {
        if (auto w = top->get_window()) {
            int x = 0, y = 0;
            // This is the corner of the window manager's frame, the same point that move() places,
            // so a drag does not jump by the height of a title bar.
            w->get_root_origin(x, y);
            origin = {double(x), double(y)};
        }
    }
    // Root coordinates are needed because a drag moves the window under the pointer, which would
    // shift coordinates relative to the widget.
    const auto p = press_.press(enabled_, {event->x_root, event->y_root}, origin);
    // Comes before the reports, so a callback already finds the new state and colours.
    flip(p.flipped);
    if (p.staleDragEnded) report(onDraggingEnd, e);
    if (p.leftClick) report(onLeftClick, e);
    return true;
}

bool PadButton::on_motion_notify_event(GdkEventMotion* event) {
    const auto m = press_.motion({event->x_root, event->y_root});
    // The start is reported before the window makes its first move.
    if (m.dragStarted) report(onDraggingStart, reinterpret_cast<GdkEvent*>(event));
    if (m.windowOrigin) {
        if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel()))
            top->move(int(std::round(m.windowOrigin->x)), int(std::round(m.windowOrigin->y)));
    }
    return true;
}

bool PadButton::on_button_release_event(GdkEventButton* event) {
    // Only button 1 begins a press, so the release of another button must not end it.
    if (event->button != 1) return true;
    auto* e = reinterpret_cast<GdkEvent*>(event);
    const auto r = press_.release();
    flip(r.flipped);
    if (r.dragEnded) report(onDraggingEnd, e);
    if (r.leftClick) report(onLeftClick, e);
    // The platform click comes last, after the end of the drag and the left click.
    if (r.clicked) clicked_.emit();
    return true;
}

bool PadButton::on_enter_notify_event(GdkEventCrossing* event) {
    flip(press_.enter());
    // Set before the report, so a callback that asks mouseInside() gets the new answer.
    mouseInside_ = true;
    report(onMouseEnter, reinterpret_cast<GdkEvent*>(event));
    return false;
}

bool PadButton::on_leave_notify_event(GdkEventCrossing* event) {
    flip(press_.exit());
    mouseInside_ = false;
    report(onMouseLeft, reinterpret_cast<GdkEvent*>(event));
    return false;
}

// Ends the press without a click: the flip and the end of a drag are handled, but neither
// onLeftClick nor signalClicked runs.
bool PadButton::grabBroken(GdkEventGrabBroken* event) {
    const auto r = press_.grabBroken();
    flip(r.flipped);
    if (r.dragEnded) report(onDraggingEnd, reinterpret_cast<GdkEvent*>(event));
    return false;
}

} // namespace tav
