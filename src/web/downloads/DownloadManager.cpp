#include "web/downloads/DownloadManager.hpp"

#include "platform/GOwned.hpp"

#include <glib.h>

namespace tav {

namespace {

std::optional<std::string> percentDecoded(const std::string& name) {
    const GChars decoded(g_uri_unescape_string(name.c_str(), nullptr));
    if (!decoded || !g_utf8_validate(decoded.get(), -1, nullptr)) return std::nullopt;
    return std::string(decoded.get());
}

// The longest file name the file systems we write to accept, in bytes.
constexpr std::size_t maxNameBytes = 255;
// An ending longer than this is no file type worth keeping whole when a name is cut.
constexpr std::size_t maxExtensionBytes = 32;

// The longest prefix of at most `bytes` bytes that ends between characters.
std::string utf8Prefix(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// A name from a page may carry a path ("../../x", or "%2F.." decoded to slashes), hide itself behind a
// leading dot, break lines or the terminal with control characters, or be too long for any folder; the
// panel's folder is the only place a download may land, under a name the user can see.
std::string oneSafeFileName(const std::string& name) {
    const std::string text = GChars(g_utf8_make_valid(name.c_str(), static_cast<gssize>(name.size()))).get();
    const auto slash = text.find_last_of('/');
    const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);

    std::string visible;
    for (const gchar* p = last.c_str(); *p; p = g_utf8_next_char(p)) {
        if (g_unichar_iscntrl(g_utf8_get_char(p)))
            visible.push_back('_');
        else
            visible.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
    }
    visible.erase(0, visible.find_first_not_of('.'));
    if (visible.empty()) return "download";
    if (visible.size() <= maxNameBytes) return visible;

    // Too long: the type stays recognisable, the stem gives way.
    const auto dot = visible.find_last_of('.');
    const std::size_t extension = dot == std::string::npos ? 0 : visible.size() - dot;
    if (extension == 0 || extension > maxExtensionBytes) return utf8Prefix(visible, maxNameBytes);
    return utf8Prefix(visible.substr(0, dot), maxNameBytes - extension) + visible.substr(dot);
}

} // namespace

std::optional<std::string> DownloadManager::repairFileName(const std::string& name) {
    if (name.empty()) return std::string();
    const GChars composed(g_utf8_normalize(name.c_str(), static_cast<gssize>(name.size()), G_NORMALIZE_NFC));
    if (!composed) return std::nullopt;
    std::string bytes;
    bool fits = true;
    for (const gchar* p = composed.get(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (c > 0xFF) {
            fits = false;
            break;
        }
        bytes.push_back(static_cast<char>(c));
    }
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
    pause_.pause(-1);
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
        pause_.resume(resumeDelaySeconds);
        savePanelShown_ = false;
        decided(path);
    });
}

} // namespace tav
