#pragma once
// A pad controller's real window: keeps the logical frame and maps it onto the X window through the
// one pad-space converter, clipping main pads to their screen's visible frame while they slide. The
// window's drag strips move it through that frame; its edge zones resize it.
#include "pads/GtkFrameAnimator.hpp"
#include "pads/GtkPadChrome.hpp"
#include "pads/Pad.hpp"
#include "pads/PadSurface.hpp"
#include "pads/SideStripPress.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace tav {

// The drag target of its own strips, privately: only they move the frame that way.
class GtkPadSurface final : public PadSurface, private DragTarget {
  public:
    GtkPadSurface();
    ~GtkPadSurface() override;

    Pad& window() { return *pad_; }
    GtkFrameAnimator& frameAnimator() { return animator_; }

    void setupViews(std::shared_ptr<PadView> padView) override;
    std::shared_ptr<PadView> padView() const override { return pad_->padView(); }
    std::shared_ptr<PadView> removePadView() override { return pad_->removePadView(); }
    void pinPadView(double topInset, double minWidth) override { pad_->pinPadView(topInset, minWidth); }
    void pinEnclosure(padlayout::Side side, double width) override { pad_->pinToSide(side, width); }
    void setCornerRadius(double radius) override { pad_->padBkg().configure(radius); }
    void addTopDragStrip(double height) override { pad_->showTopStrip(height); }
    PadChrome& chrome() override;

    Rect frame() const override { return logical_; }
    void setFrame(const Rect& frame) override;
    void setClipArea(std::optional<Rect> area) override;
    Size minimumSize() const override { return minimum_; }
    void setMinimumSize(Size size) override { minimum_ = size; }
    Size maximumSize() const override { return maximum_; }
    void setMaximumSize(Size size) override { maximum_ = size; }
    void setResizable(bool resizable) override { pad_->setResizeZonesActive(resizable); }

    bool isOrderedIn() const override { return orderedIn_; }
    void orderFront() override;
    void orderOut() override;
    void makeKey(std::uint32_t time) override;
    void resignKey() override;
    int level() const override { return pad_->level; }
    void setLevel(int level) override { pad_->level = level; }
    bool hasShadow() const override { return shadow_; }
    void setHasShadow(bool on) override { shadow_ = on; }
    double alpha() const override { return pad_->get_opacity(); }
    void setAlpha(double alpha) override { pad_->set_opacity(alpha); }
    void moveToCurrentDesktop() override;
    void applyAppearance(bool dark) override;
    void holdPainting(bool hold) override;
    bool hasAttachedSheet() const override;
    void close() override;

    FrameAnimator& animator() override { return animator_; }

    // The part of the logical frame the window shows, in pad coordinates (empty: unmapped).
    Rect visibleFrame() const;

  private:
    void apply();
    void keepCorner(padlayout::Corner corner);
    void applyKeptCorner();
    void hide();
    // The shown windows transient for the pad: its page's dialogs, file choosers and print dialog.
    std::vector<GtkWindow*> shownSheets() const;
    // Sheets hidden with the pad that still exist.
    std::vector<GtkWindow*> liveHiddenSheets() const;
    void presentWithSheets();
    // The frame's origin with y flipped, so a drag's root travel adds to it as it does to a root origin.
    Point origin() const override { return {logical_.x, -logical_.y}; }
    void moveTo(Point origin) override { setFrame({origin.x, -origin.y, logical_.width, logical_.height}); }
    void connectSideStrip();
    void connectTopStrip();
    void connectChromeStrip();
    void keepStripEvents(DraggableRegion& strip);
    void connectResizeZones();

    std::unique_ptr<Pad> pad_;
    // Its views live on the window's background, so it goes first.
    std::unique_ptr<GtkPadChrome> chrome_;
    GtkFrameAnimator animator_;
    Rect logical_;
    std::optional<Rect> clip_;
    // What the window was last asked to be, in root pixels.
    std::optional<GdkRectangle> placed_;
    std::optional<padlayout::Corner> keptCorner_;
    Glib::RefPtr<Gdk::Window> heldWindow_;
    Size minimum_, maximum_;
    bool orderedIn_ = false;
    bool pendingKey_ = false;
    std::uint32_t keyTime_ = 0;
    // Hidden when the pad went out, shown again when it maps.
    std::vector<GtkWindow*> hiddenSheets_;
    bool shadow_ = false;

    // A press on an edge zone, in root coordinates.
    struct Resize {
        double rootX = 0, rootY = 0;
        Rect startFrame;
        int edges = 0;
    };
    std::optional<Resize> resize_;
    SideStripPress stripPress_;
};

} // namespace tav
