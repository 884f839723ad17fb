#include "ui/notifications/NotificationsPanelLayout.hpp"

#include <algorithm>
#include <ctime>

namespace tav {

Rect NotificationsPanelLayout::frame(const Rect& parent, bool windowOut) {
    // A parent lower than the margins leaves an empty panel rather than one of negative height.
    const double height = std::clamp(parent.height - 60, 0.0, maxHeight);
    const double x = windowOut ? parent.maxX() + 50 : parent.maxX() - width - 30;
    return {x, parent.maxY() - 30 - height, width, height};
}

NotificationCard NotificationsPanelLayout::card(const NotificationInfo& note) {
    return {note.title, note.body, timeText(note.time), note.read ? 0.5 : 1.0};
}

std::string NotificationsPanelLayout::timeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%H:%M %p", &local);
    std::string result(text, length);
    // Locales without a day-half marker leave a bare space.
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}

Rgba NotificationsPanelLayout::cardBackground(bool dark) { return dark ? Rgba{0, 0, 0, 0.25} : Rgba{1, 1, 1, 0.5}; }

} // namespace tav
