#pragma once
// One live pad controller as the coordinators drive it. Plain types only, so their decisions run without
// windows; the real pad controllers sit behind it.
#include "pads/PadContent.hpp"
#include "pads/PadSlides.hpp"
#include "platform/Geometry.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace tav {

class Pad;
class PadController;

class AppPad {
  public:
    virtual ~AppPad() = default;

    virtual const std::string& padID() const = 0;
    virtual bool isMainPad() const = 0;
    virtual bool shown() const = 0;
    virtual bool loaded() const = 0;
    virtual bool errored() const = 0;
    virtual bool closed() const = 0;
    virtual bool windowVisible() const = 0;
    // A modal dialog is attached to the pad's window (printing, for instance).
    virtual bool hasAttachedSheet() const = 0;

    virtual void show(bool shown) = 0;
    virtual void reload() = 0;
    virtual void updateMute() = 0;
    // Drops the content and makes it again, so it picks up the workspace's website data.
    virtual void restart() = 0;
    // The page asks for notification permission unless its workspace shows badges only.
    virtual void requestNotificationPermission() = 0;
    virtual void close() = 0;
    // Index page content only: fresh preferences plus a script run before the event is sent.
    virtual void injectIndexPagePrefs(const std::string& extraScript) = 0;
    // Main pads only, the window's part of a slide towards the stored state and of a snap to the edge; sub
    // pads ignore them.
    virtual void slide(bool animated, const SlideStart& start) = 0;
    virtual void snapToEdge(bool animated) = 0;
    // Sub pads only: the window goes to the frame its record asks for (clamped to the screen).
    virtual void applyFrame(bool animated) = 0;
    // The pad's window is in full screen.
    virtual void setFullscreen(bool on) = 0;
    virtual void layoutPad(bool animated) = 0;
    // A desktop notification of this pad's page was clicked; web content forwards it to the page.
    virtual void notificationClicked(std::uint64_t id, bool isShim) = 0;
    // Sets the content up again for the record's offloaded flag: with the current holder (live content is
    // closed for the placeholder) or without (fresh content loads the pad's address).
    virtual void setUpContent(bool keepPadView) = 0;
    // The load state of the controller this one replaced.
    virtual void setLoadState(bool loaded, bool errored) = 0;
    // The page hears again whether it is a main pad, and its pad and workspace ids.
    virtual void injectPadIdentity() = 0;
    // The window goes to the desktop now active.
    virtual void moveToActiveSpace() = 0;
    virtual bool isFullscreen() const = 0;
    // Reloads once, the next time the pad is set up or shown.
    virtual void scheduleReload() = 0;
    // Redraws in the light or dark form of the current system appearance.
    virtual void applyAppearance() = 0;
    // The real controller and its window, for the parts that work on them; none without a display.
    virtual std::shared_ptr<PadController> controller() const = 0;
    virtual Pad* window() const = 0;
};

// Makes the controller for a stored record, lists it in the live pads and sets it up (window, content, first
// load); its set-up already finds it there.
class AppPadFactory {
  public:
    virtual ~AppPadFactory() = default;
    // `makeContent`: the content of a pad opened for a page's new window, which the engine loads itself.
    virtual std::shared_ptr<AppPad> makePad(const std::string& padID, bool isMainPad, PadContentMaker makeContent) = 0;
    // A controller of the given kind that takes over the old one's window content, running page and all,
    // without reloading it; listed last. The old controller is left to its caller to replace and close; null
    // when it has no content.
    virtual std::shared_ptr<AppPad> adoptPad(const AppPad& old, bool isMainPad) = 0;
};

} // namespace tav
