#pragma once
// The program as one application on a desktop that knows only windows: it counts as active while one of
// its windows has the focus; hiding it hides its pad and panel windows (those marked below) with the dialogs
// in front of them, and activating it brings back what hiding took away; deactivating hands the focus to the
// topmost window of another program.
#include "platform/ActiveApp.hpp"

#include <cstdint>
#include <set>

typedef struct _GtkWindow GtkWindow;

namespace tav {

class HotKeyService;

class AppActivation final : public ActiveApp {
  public:
    // `hotKeys`: their presses reach the program on a connection of their own, so they carry their own times.
    explicit AppActivation(const HotKeyService& hotKeys) : hotKeys_(hotKeys) {}

    // A window carrying this object data (any non-null value) goes and comes with the application.
    static constexpr const char* kHiddenWithAppKey = "tav-hidden-with-app";
    static void markHiddenWithApp(GtkWindow* window);
    // The newer of two X times (32-bit milliseconds that wrap); 0 stands for none.
    static std::uint32_t newerTime(std::uint32_t a, std::uint32_t b);
    // The newest user input our windows saw, or `other` (a global shortcut's press) when that is newer.
    static std::uint32_t latestUserTime(std::uint32_t other);

    bool isActive() const override;
    void activate() override;
    void hide() override;
    void deactivate() override;
    std::uint32_t userEventTime() const override;

  private:
    const HotKeyService& hotKeys_;
    std::set<GtkWindow*> hidden_;
};

} // namespace tav
