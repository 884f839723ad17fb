#pragma once
// A sub pad: a free-standing pad window a page opened, with a title bar, a drag strip, close,
// open-outside and turn-into-main buttons, a badge dot and the pads' context menu. Its frame is the stored
// one, chosen from the screen on first show, brought back when it left the screen and stored after every
// resize and drag.
#include "pads/PadChromeLayout.hpp"
#include "pads/PadController.hpp"

namespace tav {

// A frame moved back towards the screen S. Main-flagged pads stay wholly inside horizontally; a sub pad
// that left the screen comes back half visible; vertically every pad stays inside.
Rect clampSubPadFrame(bool isMainPad, const Rect& screen, Rect frame);

// The first size of a sub pad on a screen that wide: a smaller share of wider screens, never below a fifth.
double subPadSizeFactor(double screenWidth);

class PadControllerSub : public PadController {
  public:
    using PadController::PadController;

    bool isMainPad() const override { return false; }

    // True while applyFrame sets the frame; the frame is not stored meanwhile.
    bool animating = false;

    double titleBarHeight() const;
    void setup(const std::string& padID, std::shared_ptr<PadView> padView,
               PadContentMaker makeContent = nullptr) override;
    void layoutChrome();
    void layoutPad(bool animated) override;
    void applyFrame(bool animated) override;
    void slide(bool, const SlideStart&) override {}
    void snapToEdge(bool) override {}
    // May store a default frame; the clamped result is not stored.
    Rect targetFrame();
    void saveFrame() override;
    void applyAlpha();
    void moveToActiveSpace() override;
    void showContextMenu();
    void closeClicked();
    void openExternalClicked();
    void turnIntoMainClicked();
    void dragStarted();
    void dragEnded();
    void close() override;

  protected:
    void titleChanged() override { showTitle(); }

  private:
    void closeThisPad();
    // The bar shows the page's title from the moment the engine knows it, and each one the page takes later.
    void showTitle();
};

} // namespace tav
