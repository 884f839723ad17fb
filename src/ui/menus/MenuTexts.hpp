#pragma once
// The words of the questions the application menu asks before it acts, as localisation keys; shown through
// `localized`.

namespace tav::menu_texts {

inline constexpr const char* kResetTitle = "Reset Tavloren?";
inline constexpr const char* kResetDetail =
    "This deletes every workspace with its pads, the private website data of each, every cookie and sign-in, "
    "the cache and all settings. Tavloren then starts again as on its first launch. This cannot be undone.";
inline constexpr const char* kResetCancel = "Cancel";
inline constexpr const char* kResetConfirm = "Reset";

} // namespace tav::menu_texts
