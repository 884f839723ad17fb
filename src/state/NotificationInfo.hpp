#pragma once
// One web notification raised by a pad's page, whether it came from the engine's provider or the page shim.
// A plain value: copied on every hand-over.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tav {

struct NotificationInfo {
    // What a desktop notification can show; a page's longer texts are cut to these (in characters) on arrival.
    static constexpr std::size_t kMaxTitleCharacters = 256;
    static constexpr std::size_t kMaxBodyCharacters = 4096;
    // A language tag is cut at a subtag to the length every reader of such tags must take.
    static constexpr std::size_t kMaxLangCharacters = 35;

    std::string workspaceID;
    std::string title;
    std::string tag;
    std::string body;
    std::string iconurl;
    std::uint64_t id = 0;
    std::int64_t type = 0;
    // Identity of the web view that raised it; travels into the desktop notification as "tabHash".
    std::int64_t hash = 0;
    std::string origin;
    // A language tag's shape, or empty.
    std::string lang;
    // "auto", "ltr", "rtl", or empty.
    std::string dir;
    std::chrono::system_clock::time_point time = std::chrono::system_clock::now();
    bool read = false;
    bool shim = false;
};

} // namespace tav
