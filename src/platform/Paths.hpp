#pragma once
// XDG folders, read from the environment on every call (GLib caches its answers, which tests cannot re-point).
#include <string>
#include <string_view>

namespace tav::paths {

std::string userConfigDir(); // $XDG_CONFIG_HOME or ~/.config
std::string userDataDir();   // $XDG_DATA_HOME or ~/.local/share
std::string userCacheDir();  // $XDG_CACHE_HOME or ~/.cache

std::string appConfigDir(); // <config>/app.tavloren.Tavloren
std::string defaultsDir();  // <config>/app.tavloren.Tavloren/defaults

std::string join(std::string_view a, std::string_view b);

// A workspace or domain id may name a folder only when it is one harmless path component.
bool isSafePathComponent(std::string_view name);

// Removes a file or folder tree without following symbolic links (a link is removed itself).
// Returns false when something could not be removed; a missing path is success.
bool removeTree(const std::string& path);

} // namespace tav::paths
