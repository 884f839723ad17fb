#include "pads/Pad.hpp"

#include "controls/ImageOperations.hpp"
#include "controls/RoundedWindowShape.hpp"
#include "platform/AppActivation.hpp"

#include <gdk/gdk.h>

#include <algorithm>

namespace tav {

Pad::Pad(DragTarget& mover) : sideView_(mover), topStrip_(mover) {
    set_decorated(false);
    set_app_paintable(true);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    set_keep_above(true);
    set_accept_focus(true);
    set_resizable(true);
    AppActivation::markHiddenWithApp(gobj());
    // Before the window is realized: its visual goes with the X window.
    takeVisualForScreen(*this);
    signal_composited_changed().connect([this] {
        // Hidden, the pad is made anew at once and realized again, so its next slide still pays only for the map;
        // shown, it keeps its visual until it is next shown.
        if (takeVisualForScreen(*this)) realize();
        updateShape();
        queue_draw();
    });

    padBkg_.place(enclosure_, [this](double w, double h) { return padlayout::enclosureRect(side_, sideWidth_, w, h); });
    enclosure_.place(padViewBox_, [this](double w, double h) {
        return padlayout::padViewRect(stripWidth_, topInset_, minWidth_, w, h);
    });
    enclosure_.place(sideView_, [this](double, double h) { return padlayout::sideStripRect(stripWidth_, h); });
    padViewBox_.setClipRadius(kPadCornerRadius);

    topStrip_.set_no_show_all(true);
    padBkg_.place(topStrip_, [this](double w, double) { return Rect{0, 0, w, topStripHeight_}; });

    // Edge zones for resizing lie above everything else.
    const double z = kResizeZone;
    padBkg_.place(zones_[0], [z](double, double h) { return Rect{0, 0, z, h}; });
    padBkg_.place(zones_[1], [z](double w, double h) { return Rect{w - z, 0, z, h}; });
    padBkg_.place(zones_[2], [z](double w, double) { return Rect{0, 0, w, z}; });
    padBkg_.place(zones_[3], [z](double w, double h) { return Rect{0, h - z, w, z}; });
    for (auto& zone : zones_) {
        zone.set_visible_window(false);
        zone.set_no_show_all(true);
        zone.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON_MOTION_MASK);
    }

    clip_.place(padBkg_, [this](double, double) { return bkgPlacement_; });
    // A slide changes only the window's size, which X answers by keeping what is drawn and exposing what
    // is new; repainting the whole pad per frame is what made frames late. The background still redraws
    // itself when it moves or changes size.
    set_redraw_on_allocate(false);
    clip_.set_redraw_on_allocate(false);
    add(clip_);
    clip_.show();
    padBkg_.show();
    enclosure_.show();
    sideView_.show();
    padViewBox_.show();

    // Before the default handler, which gives the key to the focused widget: a web view takes every key at once
    // and hands back later, as a second press, those its page left unhandled.
    signal_key_press_event().connect([this](GdkEventKey* e) { return keyBefore && keyBefore(e); }, false);
    signal_key_press_event().connect([this](GdkEventKey* e) { return keyAfter && keyAfter(e); }, true);
    signal_size_allocate().connect([this](Gtk::Allocation&) { updateShape(); });
}

Pad::~Pad() { dropShownContent(); }

void Pad::dropShownContent() {
    // Content owns its widget; a widget destroyed with its content has already left the holder.
    if (shownContent_ && padViewBox_.holds(*shownContent_)) padViewBox_.remove(*shownContent_);
    shownContent_ = nullptr;
}

void Pad::setupViews(std::shared_ptr<PadView> padView) {
    if (!padBkg_.isConfigured()) padBkg_.configure(kPadCornerRadius);
    pinToSide(padlayout::Side::fill, 0);
    dropShownContent();
    padView_ = std::move(padView);
    if (!padView_ || !padView_->content()) return;
    if (Gtk::Widget* widget = padView_->content()->widget()) {
        // Keep the widget alive while it leaves its old window.
        widget->reference();
        if (auto* parent = widget->get_parent()) parent->remove(*widget);
        padViewBox_.place(*widget, [](double w, double h) { return Rect{0, 0, w, h}; });
        widget->unreference();
        widget->show();
        shownContent_ = widget;
        // The content it replaced took the keyboard with it (a woken page's placeholder, a restarted page): the
        // new one has it whenever the window has.
        if (!get_focus()) widget->grab_focus();
    }
}

std::shared_ptr<PadView> Pad::removePadView() {
    dropShownContent();
    return std::move(padView_);
}

void Pad::pinToSide(padlayout::Side side, double width) {
    side_ = side;
    sideWidth_ = width;
    padBkg_.queue_resize();
}

void Pad::setSideStripWidth(double width) {
    stripWidth_ = width;
    enclosure_.queue_resize();
}

void Pad::pinPadView(double topInset, double minWidth) {
    topInset_ = topInset;
    minWidth_ = minWidth;
    enclosure_.queue_resize();
}

void Pad::showTopStrip(double height) {
    topStripHeight_ = height;
    topStrip_.set_visible(height > 0);
    padBkg_.queue_resize();
}

void Pad::setResizeZonesActive(bool active) {
    for (auto& zone : zones_)
        zone.set_visible(active);
}

void Pad::placeBackground(int dx, int dy, int width, int height) {
    const Rect placement{double(dx), double(dy), double(width), double(height)};
    if (placement == bkgPlacement_) return;
    const bool resized = placement.width != bkgPlacement_.width || placement.height != bkgPlacement_.height;
    bkgPlacement_ = placement;
    clip_.queue_resize();
    updateShape();
    if (!resized) return;
    keepDrawingMemory();
    frameResized_.emit();
}

void Pad::keepDrawingMemory() {
    // For the whole frame: a slide shows it a strip more each frame, up to all of it.
    if (get_realized())
        drawingMemory_.keepFor(get_window()->gobj(), int(bkgPlacement_.width), int(bkgPlacement_.height));
}

void Pad::on_show() {
    // A compositor started or stopped while the pad was last shown.
    if (takeVisualForScreen(*this)) updateShape();
    Gtk::Window::on_show();
}

void Pad::on_realize() {
    Gtk::Window::on_realize();
    keepDrawingMemory();
}

void Pad::on_unrealize() {
    // The toolkit drops the shape with the window.
    appliedShape_.reset();
    shapeApplied_ = false;
    drawingMemory_.release();
    Gtk::Window::on_unrealize();
}

void Pad::updateShape() {
    Region shape;
    if (!showsClearCorners(*this)) {
        const Size size{bkgPlacement_.width, bkgPlacement_.height};
        if (!rounded_ || !(roundedSize_ == size) || roundedRadius_ != padBkg_.radius()) {
            const int bw = std::max(1, int(bkgPlacement_.width)), bh = std::max(1, int(bkgPlacement_.height));
            auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_A1, bw, bh);
            auto cr = Cairo::Context::create(surface);
            roundedRectPath(cr, {0, 0, bkgPlacement_.width, bkgPlacement_.height}, padBkg_.radius());
            cr->fill();
            surface->flush();
            rounded_.reset(gdk_cairo_region_create_from_surface(surface->cobj()));
            roundedSize_ = size;
            roundedRadius_ = padBkg_.radius();
            ++shapeBuilds_;
        }
        shape.reset(cairo_region_copy(rounded_.get()));
        cairo_region_translate(shape.get(), int(bkgPlacement_.x), int(bkgPlacement_.y));
    }
    const bool same =
        shape && appliedShape_ ? cairo_region_equal(shape.get(), appliedShape_.get()) : !shape && !appliedShape_;
    if (shapeApplied_ && same) return;
    gtk_widget_shape_combine_region(GTK_WIDGET(gobj()), shape.get());
    appliedShape_ = std::move(shape);
    shapeApplied_ = true;
}

bool Pad::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->save();
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->set_source_rgba(0, 0, 0, 0);
    cr->paint();
    cr->restore();
    return Gtk::Window::on_draw(cr);
}

} // namespace tav
