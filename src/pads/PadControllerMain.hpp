#pragma once
// The main pad of a workspace: no free position; it slides in from and out past the trigger edge or
// corner of the main screen, snaps back after drags and resizes, and stores its size, side and state. Its
// part of a slide is the window's own: clip, level, order and the frame's animation; the slides coordinator
// does the rest around it.
#include "pads/PadController.hpp"

namespace tav {

inline constexpr double kTopDragStripHeight = 15;

class PadControllerMain : public PadController {
  public:
    using PadController::PadController;

    bool isMainPad() const override { return true; }

    bool animating = false;
    std::uint64_t currentAnimationUUID = 0;

    void setup(const std::string& padID, std::shared_ptr<PadView> padView,
               PadContentMaker makeContent = nullptr) override;
    void close() override;
    void show(bool shown) override;
    void slide(bool animated, const SlideStart& start) override;
    void applyFrame(bool) override {}
    void layoutPad(bool animated) override;
    void snapToEdge(bool animated) override;
    void fitMinWidth();
    void updateMinWidth(double width) override;
    void updatePosition();
    bool isPastScreenEdge() const;
    void dragEnded();
    void liveResizeStarted() override;
    void liveResizeEnded() override;
    void windowMoved() override;
    void saveFrame() override;

    Rect edgeFrame(const std::optional<PadScreen>& screen, bool hidden, std::int64_t position);

  protected:
    void surfaceMoved() override { windowMoved(); }
    bool isOutOfSight(const GlobalPrefsView& global) const override;

  private:
    bool isMinimized() const;
    void slideFinished(std::uint64_t uuid, unsigned token);
    void finishSlideOut();
    void finishSlideIn();
    void pinForSlideOut();
    // A pad that is not shown waits at its place for the stored state, ordered out.
    void placeOutOfSight();
    // Main pad animations other than slides (snap, width fit, layout).
    void animateOwnFrame(const Rect& frame, std::function<void()> after = nullptr);
    std::uint64_t uuidCounter_ = 0;
    // Whether a pad held the screen in full screen as the running slide started.
    bool someFullscreen_ = false;
    // The running slide's hold on the store's writes.
    std::shared_ptr<void> slideHold_;
};

} // namespace tav
