#pragma once
// What the notifications list shows and where, kept apart from its widgets so it needs no display.
#include "platform/Color.hpp"
#include "platform/Geometry.hpp"
#include "state/NotificationInfo.hpp"

#include <chrono>
#include <string>

namespace tav {

struct NotificationCard {
    std::string title;
    std::string body;
    std::string time;
    double alpha = 1;
};

class NotificationsPanelLayout {
  public:
    static constexpr double width = 320;
    static constexpr double maxHeight = 10060;
    static constexpr double headerHeight = 30;
    static constexpr double bottomInset = 10;
    static constexpr double cornerRadius = 15;
    static constexpr double cardWidth = 300;
    static constexpr double cardHeight = 70;
    static constexpr double cardRadius = 10;
    static constexpr double lineSpacing = 7;
    static constexpr int level = 3;

    // Screen space (y up). Shown it hangs inside the parent's right edge; slid out it waits past that edge.
    static Rect frame(const Rect& parent, bool windowOut);
    static NotificationCard card(const NotificationInfo& note);
    // A 24-hour clock with a day-half marker, in local time.
    static std::string timeText(std::chrono::system_clock::time_point time);
    static Rgba cardBackground(bool dark);
};

} // namespace tav
