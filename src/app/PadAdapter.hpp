#pragma once
// A real pad controller behind the application controller's pad interface. Made knowing whether the
// controller is a main pad, so sliding reaches the main pad's own calls without asking its type.
#include "app/AppPad.hpp"

#include <memory>
#include <string>

namespace tav {

class PadController;
class PadControllerMain;

class PadAdapter final : public AppPad {
  public:
    explicit PadAdapter(std::shared_ptr<PadControllerMain> main);
    // A sub pad: it does not slide.
    explicit PadAdapter(std::shared_ptr<PadController> sub);

    const std::string& padID() const override { return id_; }
    bool isMainPad() const override;
    bool shown() const override;
    bool loaded() const override;
    bool errored() const override;
    bool closed() const override;
    bool windowVisible() const override;
    bool hasAttachedSheet() const override { return false; }
    void show(bool on) override;
    void reload() override;
    void updateMute() override;
    void restart() override;
    void requestNotificationPermission() override;
    void close() override;
    void injectIndexPagePrefs(const std::string& script) override;
    void slideIn(bool animated) override;
    void slide(bool animated) override;
    void layoutPad(bool animated) override;
    void notificationClicked(std::uint64_t id, bool isShim) override;

  private:
    std::shared_ptr<PadController> pad_;
    std::shared_ptr<PadControllerMain> main_;
    std::string id_;
};

} // namespace tav
