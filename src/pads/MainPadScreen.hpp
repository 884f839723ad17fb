#pragma once
// The screen the main pad lives on, kept as its display number and found again on use (monitors come and
// go). The slides choose it; the pads only read it, so a pad laying itself out asks nothing of the program.
#include "pads/PadScreen.hpp"

#include <cstdint>
#include <optional>

namespace tav {

class MainPadScreen {
  public:
    explicit MainPadScreen(const PadScreenSource& screens) : screens_(screens) {}
    MainPadScreen(const MainPadScreen&) = delete;
    MainPadScreen& operator=(const MainPadScreen&) = delete;

    std::optional<std::uint32_t> number() const { return number_; }
    void setNumber(std::optional<std::uint32_t> number) { number_ = number; }
    // None while no screen was chosen or the chosen one is gone.
    std::optional<PadScreen> screen() const;

  private:
    const PadScreenSource& screens_;
    std::optional<std::uint32_t> number_;
};

} // namespace tav
