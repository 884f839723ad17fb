#pragma once
// The window of every pad: an undecorated, keep-above toplevel whose content is the rounded
// background `padBkg`, holding the enclosure with the side strip in front of the content holder.
// Main pads show only part of their frame while they slide: `padBkg` keeps the pad's full size inside
// a clip container that asks for no size, so the content never relayouts while the window narrows.
#include "controls/DraggableRegion.hpp"
#include "controls/SharedDrawingMemory.hpp"
#include "pads/PadLayout.hpp"
#include "pads/PadView.hpp"
#include "pads/RectLayout.hpp"
#include "pads/RoundedBkg.hpp"
#include "platform/GOwned.hpp"

#include <gtkmm/eventbox.h>
#include <gtkmm/window.h>

#include <array>
#include <functional>
#include <memory>

namespace tav {

class Pad : public Gtk::Window {
  public:
    // The side strip and the top strip drag the pad through `mover`, which outlives the window.
    explicit Pad(DragTarget& mover);
    ~Pad() override;

    RoundedBkg& padBkg() { return padBkg_; }
    RectLayout& enclosureView() { return enclosure_; }
    DraggableRegion& sideView() { return sideView_; }
    DraggableRegion& topStrip() { return topStrip_; }
    RectLayout& padViewBox() { return padViewBox_; }
    std::array<Gtk::EventBox*, 4> resizeZones() { return {&zones_[0], &zones_[1], &zones_[2], &zones_[3]}; }
    static constexpr double kResizeZone = 5;

    void setupViews(std::shared_ptr<PadView> padView);
    std::shared_ptr<PadView> padView() const { return padView_; }
    std::shared_ptr<PadView> removePadView();

    void pinToSide(padlayout::Side side, double width);
    void setSideStripWidth(double width);
    double sideStripWidth() const { return stripWidth_; }
    void pinPadView(double topInset, double minWidth);
    void showTopStrip(double height);
    void setResizeZonesActive(bool active);

    // Where the full-size background sits inside the (possibly narrower) window, in window pixels.
    void placeBackground(int dx, int dy, int width, int height);
    // The pad's whole frame, however much of it the window shows while it slides (zero before it is placed).
    double frameWidth() const { return bkgPlacement_.width; }
    double frameHeight() const { return bkgPlacement_.height; }
    // When the whole frame changes size; clipping the window while it slides is no resize.
    sigc::signal<void()>& signalFrameResized() { return frameResized_; }
    // Without a compositor the window has the screen's plain visual, since a window manager frames one with an
    // alpha channel in black that showed in its corners until it followed the shape; and it is cut to the rounded
    // background. The rounded region is built once per size and only handed to X when the shape really changes,
    // so moving the window costs no shape work. A compositor that starts or stops changes the shape at once, and
    // the visual at once while the pad is hidden, else when it is next shown.
    void updateShape();
    int shapeBuilds() const { return shapeBuilds_; }

    int level = 101;
    // Key events before and after the focused widget has seen them.
    std::function<bool(GdkEventKey*)> keyBefore;
    std::function<bool(GdkEventKey*)> keyAfter;

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    void on_realize() override;
    void on_unrealize() override;
    void on_show() override;

  private:
    void dropShownContent();
    void keepDrawingMemory();

    RectLayout clip_;
    RoundedBkg padBkg_;
    RectLayout enclosure_;
    DraggableRegion sideView_;
    DraggableRegion topStrip_;
    RectLayout padViewBox_;
    std::array<Gtk::EventBox, 4> zones_;
    std::shared_ptr<PadView> padView_;
    Gtk::Widget* shownContent_ = nullptr;
    padlayout::Side side_ = padlayout::Side::fill;
    double sideWidth_ = 0;
    double stripWidth_ = 0;
    double topInset_ = 0, minWidth_ = 0;
    double topStripHeight_ = 0;
    Rect bkgPlacement_;
    sigc::signal<void()> frameResized_;
    using Region = GBox<cairo_region_t, cairo_region_destroy>;
    Region rounded_; // the background's rounded shape at this size and radius
    Size roundedSize_;
    double roundedRadius_ = 0;
    Region appliedShape_; // what X holds; none: unshaped
    bool shapeApplied_ = false;
    int shapeBuilds_ = 0;
    SharedDrawingMemory drawingMemory_; // while realized, for the whole frame
};

} // namespace tav
