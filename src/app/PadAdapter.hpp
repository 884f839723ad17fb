/*
 * Lets code written against the abstract pad interface drive a real controller, without knowing
 * its type. The adapter shares ownership of the controller and keeps a plain pointer to the
 * window. Those that need the real objects get them back through the two accessors at the end.
 */
#pragma once
// A real pad controller behind the coordinators' pad interface.
#include "app/AppPad.hpp"

#include <memory>
#include <string>

namespace tav {

class PadController;

class PadAdapter final : public AppPad {
  public:
    // Takes a share in the controller, which must not be null since the calls use it unchecked;
    // the window is only referred to.
    PadAdapter(std::shared_ptr<PadController> pad, Pad& window);

    // The controller's own, set by its set-up.
    const std::string& padID() const override;
    bool isMainPad() const override;
    bool shown() const override;
    bool loaded() const override;
    bool errored() const override;
    bool closed() const override;
    bool windowVisible() const override;
    bool hasAttachedSheet() const override;
    void show(bool on) override;
    void reload() override;
    void updateMute() override;
    void restart() override;
    void requestNotificationPermission() override;
    void close() override;
    void injectIndexPagePrefs(const std::string& script) override;
    void slide(bool animated, const SlideStart& start) override;
    void snapToEdge(bool animated) override;
    void applyFrame(bool animated) override;
    void setFullscreen(bool on) override;
    void layoutPad(bool animated) override;
    void notificationClicked(std::uint64_t id, bool isShim) override;
    void setUpContent(bool keepPadView) override;
    void setLoadState(bool loaded, bool errored) override;
    void injectPadIdentity() override;
    void moveToActiveSpace() override;
    bool isFullscreen() const override;
    void scheduleReload() override;
    void applyAppearance() override;
    // Hands out another share, so the caller can keep the controller alive beyond this adapter.
    std::shared_ptr<PadController> controller() const override { return pad_; }
    Pad* window() const override { return window_; }

  private:
    std::shared_ptr<PadController> pad_;
    // Not owned, and never cleared here when the controller closes.
    Pad* window_;
};

} // namespace tav
