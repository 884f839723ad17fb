#include "web/DownloadManager.hpp"

#include <glib.h>

namespace tav {

namespace {

std::optional<std::string> percentDecoded(const std::string& name) {
    gchar* decoded = g_uri_unescape_string(name.c_str(), nullptr);
    if (!decoded) return std::nullopt;
    std::optional<std::string> result;
    if (g_utf8_validate(decoded, -1, nullptr)) result = decoded;
    g_free(decoded);
    return result;
}

// A name from a page may carry a path ("../../x", or "%2F.." decoded to slashes) or hide itself behind a
// leading dot; the panel's folder is the only place a download may land.
std::string oneSafeFileName(const std::string& name) {
    const auto slash = name.find_last_of('/');
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    last.erase(0, last.find_first_not_of('.'));
    return last.empty() ? "download" : last;
}

} // namespace

std::optional<std::string> DownloadManager::repairFileName(const std::string& name) {
    if (name.empty()) return std::string();
    gchar* composed = g_utf8_normalize(name.c_str(), static_cast<gssize>(name.size()), G_NORMALIZE_NFC);
    if (!composed) return std::nullopt;
    std::string bytes;
    bool fits = true;
    for (const gchar* p = composed; *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (c > 0xFF) {
            fits = false;
            break;
        }
        bytes.push_back(static_cast<char>(c));
    }
    g_free(composed);
    if (!fits || !g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return std::nullopt;
    return bytes;
}

std::string DownloadManager::proposedFileName(const std::string& name) {
    std::string proposed = percentDecoded(name).value_or(name);
    if (auto repaired = repairFileName(proposed)) proposed = *repaired;
    return oneSafeFileName(proposed);
}

void DownloadManager::decideDestination(const std::optional<std::string>& padID, const std::string& suggestedName,
                                        GtkWindow* parent, Decided decided) {
    if (!padID) {
        decided(std::nullopt);
        return;
    }
    host_.showWorkspaceOfPad(*padID);
    // Held before the single-panel check: a refused second download leaves it held until the open panel
    // closes and resumes it.
    host_.pauseTransiencyMonitor();
    if (savePanelShown_) {
        decided(std::nullopt);
        return;
    }
    savePanelShown_ = true;

    std::string name = suggestedName;
    auto attribute = downloadAttrMap.find(*padID);
    if (attribute != downloadAttrMap.end() && !attribute->second.empty()) {
        name = attribute->second;
        attribute->second.clear();
    }
    panel_.run(proposedFileName(name), parent, [this, decided](std::optional<std::string> path) {
        host_.resumeTransiencyMonitor(resumeDelaySeconds);
        savePanelShown_ = false;
        decided(path);
    });
}

} // namespace tav
