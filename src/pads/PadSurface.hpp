#pragma once
// The seam between a pad controller and its window. The surface keeps the logical frame (pad
// coordinates); every algorithm reads that, never the X geometry.
#include "pads/FrameAnimator.hpp"
#include "pads/PadChrome.hpp"
#include "pads/PadKeyCommand.hpp"
#include "pads/PadLayout.hpp"
#include "pads/PadView.hpp"
#include "pads/Rect.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tav {

inline constexpr int kPadLevelPopUp = 101;
inline constexpr int kPadLevelFloating = 3;

class PadSurface {
  public:
    virtual ~PadSurface() = default;

    // Content holder.
    virtual void setupViews(std::shared_ptr<PadView> padView) = 0;
    virtual std::shared_ptr<PadView> padView() const = 0;
    // Takes the holder out of the window, keeping it alive for whoever adopts it.
    virtual std::shared_ptr<PadView> removePadView() = 0;
    virtual void pinPadView(double topInset, double minWidth) = 0;
    virtual void pinEnclosure(padlayout::Side side, double width) = 0;
    virtual void setCornerRadius(double radius) = 0;
    virtual void addTopDragStrip(double height) = 0;
    // A sub pad's title bar, buttons and drag strip on the background, made on first request.
    virtual PadChrome& chrome() = 0;

    // Frame and size limits (pad coordinates). Empty frames are never sent to the window system.
    virtual Rect frame() const = 0;
    virtual void setFrame(const Rect& frame) = 0;
    // Main pads show only the part of their frame inside this area (the visible frame of their screen).
    virtual void setClipArea(std::optional<Rect> area) = 0;
    virtual Size minimumSize() const = 0;
    virtual void setMinimumSize(Size size) = 0;
    virtual Size maximumSize() const = 0;
    virtual void setMaximumSize(Size size) = 0;
    virtual void setResizable(bool resizable) = 0;

    // Order, level and looks.
    virtual bool isOrderedIn() const = 0;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // Takes the keyboard, with the X time of the input that asked for it (0: the latest the window saw).
    virtual void makeKey(std::uint32_t time) = 0;
    virtual void resignKey() = 0;
    virtual int level() const = 0;
    virtual void setLevel(int level) = 0;
    virtual bool hasShadow() const = 0;
    virtual void setHasShadow(bool on) = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual void moveToCurrentDesktop() = 0;
    // The background, the chrome and the windows the pad holds in front of it redraw light or dark.
    virtual void applyAppearance(bool dark) = 0;
    // While held, the window keeps what it has drawn and paints nothing: a slide-out shows no new pixels,
    // and a repaint of the whole pad (a focus change redraws it all) costs frames. Released, it paints
    // what changed meanwhile.
    virtual void holdPainting(bool hold) = 0;
    // A dialog of the pad's page stands attached to the window: it goes out and comes back with it.
    virtual bool hasAttachedSheet() const = 0;
    virtual void close() = 0;

    virtual FrameAnimator& animator() = 0;

    // Events for the controller.
    std::function<void()> onLiveResizeStarted;
    std::function<void()> onLiveResizeEnded;
    std::function<void()> onMoved;
    std::function<void()> onMouseUp;
    std::function<void()> onSideStripDragEnded;
    std::function<void()> onTopStripDragEnded;
    std::function<void(bool fromRightClick)> onShowMainMenu;
    std::function<bool()> isMainMenuShown;
    std::function<bool(const PadKeyEvent&)> onKeyBefore;
    std::function<bool(const PadKeyEvent&)> onKeyAfter;
};

} // namespace tav
