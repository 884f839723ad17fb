#pragma once
// Whether the desktop looks dark: the desktop portal's colour scheme when it states one, else the luminance
// of the theme's background colour. The answer is cached and changes only on refreshDarkTheme(), which the
// program calls at start-up and on every system theme change (see SystemThemeWatcher).
#include "controls/Rgba.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tav {

class ThemeSource {
  public:
    virtual ~ThemeSource() = default;
    // The portal's "color-scheme": 0 no preference, 1 dark, 2 light; none without a portal.
    virtual std::optional<std::uint32_t> portalColorScheme() = 0;
    // Relative luminance (0 to 1) of the theme's background colour.
    virtual double backgroundLuminance() = 0;
};

bool darkFrom(std::optional<std::uint32_t> portalColorScheme, double backgroundLuminance);

class ThemeHelper {
  public:
    // Over the session's portal and the GTK theme; needs GTK initialised.
    static ThemeHelper& shared();

    explicit ThemeHelper(ThemeSource& source) : source_(source) {}

    void refreshDarkTheme();
    // Refreshes first while still undetermined.
    bool isDarkTheme();
    Rgba foregroundColor() { return isDarkTheme() ? Rgba::white() : Rgba::black(); }

    // The portal announced its colour scheme: later refreshes take it instead of asking the portal.
    void portalColorSchemeChanged(std::uint32_t scheme) { announced_ = scheme; }

  private:
    ThemeSource& source_;
    std::optional<bool> dark_;
    std::optional<std::uint32_t> announced_;
};

bool isDarkTheme();
void refreshDarkTheme();

} // namespace tav
