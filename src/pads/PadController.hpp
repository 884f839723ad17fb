#pragma once
// The controller of one pad window and the base of the main and sub pad kinds: content choice, showing,
// reloading and restarting hung content, muting, zoom, minimum width, frame tracking and closing.
#include "pads/MainPadScreen.hpp"
#include "pads/PadContent.hpp"
#include "pads/PadKeys.hpp"
#include "pads/PadMenus.hpp"
#include "pads/PadRecords.hpp"
#include "pads/PadScreen.hpp"
#include "pads/PadShell.hpp"
#include "pads/PadSlides.hpp"
#include "pads/PadSurface.hpp"
#include "pads/PadView.hpp"
#include "pads/PadWorkspaces.hpp"
#include "platform/ActiveApp.hpp"
#include "platform/ExternalOpener.hpp"

#include <memory>
#include <optional>
#include <string>

namespace tav {

// What a pad controller is made with: its records, screens and content, and one owner per concern it asks of
// the program.
struct PadServices {
    PadStore& store;
    PadScreenSource& screens;
    // The main pad's screen as the slides chose it.
    const MainPadScreen& mainScreen;
    PadContentFactory& contents;
    PadWorkspaces& workspaces;
    PadSlides& slides;
    PadKeys& keys;
    PadShell& shell;
    PadMenus& menus;
    ActiveApp& app;
    // Where a pad's page goes when the user opens it in the browser.
    ExternalOpener& opener;
};

// Offloaded first, then the address: a file address whose extension is exactly "pdf" is a document,
// everything else (an address that does not parse too) is a web page.
PadContentKind contentKindFor(bool offloaded, const std::string& padURL);
bool isParsableAddress(const std::string& url);

inline constexpr double kFrameAnimationSeconds = 0.2;

class PadController : public std::enable_shared_from_this<PadController> {
  public:
    PadController(PadServices services, std::unique_ptr<PadSurface> surface);
    virtual ~PadController();
    PadController(const PadController&) = delete;
    PadController& operator=(const PadController&) = delete;

    virtual bool isMainPad() const = 0;

    const std::string& padID() const { return padID_; }
    PadSurface* pad() const { return pad_.get(); }
    PadContent* content() const;
    bool hasAttachedSheet() const { return pad_ && pad_->hasAttachedSheet(); }

    bool shown = false;
    bool closed = false;
    bool loaded = false;
    bool errored = false;
    bool initialized = false;
    bool scheduledReload = false;
    double minWidth = 0;
    bool isPiping = false;
    bool isFullscreen = false;
    std::optional<Rect> moveFrom; // origin only
    std::optional<Size> sizeFrom;
    bool resizing = false;
    bool moving = false;

    void adoptContent(PadController& old);
    // `padView`: an adopted holder, or none to build fresh content.
    virtual void setup(const std::string& padID, std::shared_ptr<PadView> padView,
                       PadContentMaker makeContent = nullptr);
    virtual void show(bool shown);
    virtual void updateMinWidth(double width);
    virtual void updateMute();
    void restart();
    void reload();
    void applyZoom();
    virtual void layoutPad(bool animated);
    // A main pad slides towards the stored state or snaps to its edge; a sub pad has no edge and stays.
    virtual void slide(bool animated, const SlideStart& start) = 0;
    virtual void snapToEdge(bool animated) = 0;
    // A sub pad goes to the frame its record asks for; a main pad keeps its place at the edge.
    virtual void applyFrame(bool animated) = 0;
    virtual void liveResizeStarted();
    virtual void windowMoved() {}
    virtual void moveEnded() { moving = false; }
    virtual void liveResizeEnded();
    virtual void saveFrame();
    void goHome();
    void openCurrPageInExternalBrowser();
    virtual void moveToActiveSpace();
    // The window and its content take the light or dark form.
    void applyAppearance(bool dark);
    virtual void close();

  protected:
    PadServices services_;
    std::unique_ptr<PadSurface> pad_;

    std::optional<PadInfoView> padInfo() const;
    std::optional<PadRecipeView> recipeFor(const PadInfoView& info) const;
    void applyUserAgent(const PadInfoView& info, const PadRecipeView& recipe);

    // Frame changes. A direct set supersedes a running animation; a superseded animation still completes.
    void setFrameNow(const Rect& frame);
    void animateFrameTo(const Rect& frame, double seconds, TimingFunction curve, std::function<void(bool)> completion);
    // True for the completion of the newest controller-owned animation.
    bool isCurrentAnimation(unsigned token) const { return token == animationToken_; }
    unsigned nextAnimationToken() { return ++animationToken_; }

    virtual void surfaceMoved();
    void connectSurface();
    // The content's page changed its title; a main pad shows none.
    virtual void titleChanged() {}
    // Auto-mute applies while the user cannot see the pad.
    virtual bool isOutOfSight(const GlobalPrefsView&) const { return !shown; }

    template <typename T> std::weak_ptr<T> weakSelf() {
        return std::weak_ptr<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

  private:
    bool handleKeyBefore(const PadKeyEvent& event);
    bool handleKeyAfter(const PadKeyEvent& event);
    // Asks the pad commands at most once per press.
    bool offerPadCommand(const PadKeyEvent& event);

    std::string padID_;
    std::shared_ptr<FrameAnimation> animation_;
    unsigned animationToken_ = 0;
    KeyPressRepeatFilter repeatFilter_;
    bool padCommandOffered_ = false;
};

} // namespace tav
