#pragma once
// The sidebar's decisions without a display: how many icons it holds, how far it shrinks to fit its window,
// where each of its views sits, the icons' derived sizes, badge, fitted image and press rules, and the move
// of a dragged workspace in the stored order.
#include "platform/Geometry.hpp"
#include "state/NotificationInfo.hpp"
#include "state/WorkspaceGroup.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav::sidebar {

// Groups that get an icon of their own: the index page has its own icon at the bottom.
int countIcons(const std::vector<WorkspaceGroup>& groups);
bool isIndexPageGroup(const WorkspaceGroup& group);

// min(1, H / (33n + 116)); no lower bound.
double scaleRatio(int iconsCount, double windowHeight);

inline double stripWidth(double s) { return 30 * s; }

// Frames in the sidebar's coordinates (origin top-left, y down) for a sidebar of the given height.
struct Layout {
    Rect hideButton, autoHideSwitch, settingsButton;
    Point iconGroups;
    double iconGroupsWidth = 0;
    double spacing = 0;
    Rect frontPageIcon;
    // Square frame side and icon inset each button sizes its image against.
    double hideFrameSide = 0, hideInset = 0;
    double switchFrameSide = 0, switchInset = 0;
    double settingsFrameSide = 0, settingsInset = 0;
    double iconSize = 0, iconInset = 0;
    double frontIconSize = 0, frontIconInset = 0;
};
Layout layout(double s, double height);

struct IconMetrics {
    double badgeSize = 5;
    double badgeLineWeight = 2;
    double highlighterWidth = 5;
};
IconMetrics iconMetrics(double iconSize);

enum class BadgeColor { none, orange, red };
// From the workspace's runtime badge (64-bit) and its count of unread stored notifications.
BadgeColor badgeColor(std::optional<std::int64_t> runtimeBadge, int unreadNotes);
// Red, green, blue, alpha of a shown badge.
std::array<double, 4> badgeComponents(BadgeColor color);
// In the icon's own y-up coordinates.
Rect badgeRect(double iconWidth, const IconMetrics& m);
// The image fitted into the view less the inset on every side, aspect kept, on the bottom-left inset corner
// (y up); none when the image has no area.
std::optional<Rect> fittedImageFrame(Size image, Size view, double inset);

// Reloading the icon list: whether the icons (by workspace id, the index page's skipped) already match the
// stored groups; otherwise, per group with a workspace id, the index of the first existing icon to reuse.
bool iconsMatchGroups(const std::vector<std::string>& iconIDs, const std::vector<WorkspaceGroup>& groups);
struct PlannedIcon {
    std::string workspaceID;
    std::optional<std::size_t> reuse;
};
std::vector<PlannedIcon> reloadPlan(const std::vector<std::string>& iconIDs, const std::vector<WorkspaceGroup>& groups);

// The recipe's two-line text, then the newest note's title and body after an empty line.
std::string tooltipText(const std::string& recipeTooltip, const std::optional<NotificationInfo>& newest);

// A left press on an icon: click, long press, cancel by moving or dragging. Times are event milliseconds
// (32-bit server time), positions root coordinates.
class IconPress {
  public:
    static constexpr std::uint32_t kLongPressMs = 500;
    static constexpr std::uint32_t kClickLimitMs = 750;
    static constexpr double kClickSlop = 1.5;

    enum class Down { rightClick, pressing };
    // `eventFlags`: the mac flags of the press; exactly Control makes it a right click.
    Down press(std::uint32_t eventFlags, std::uint32_t time, Point root);
    // The long-press timer fired: true when the menu opens.
    bool longPressFired();
    // Motion with the button held at `root`: a real move cancels the press.
    bool dragged(Point root);
    // Motion without the button.
    void moved();
    void cancel() { pressing_ = false; }
    // True when the release counts as a click.
    bool release(std::uint32_t time, Point root);

    bool pressing() const { return pressing_; }

  private:
    bool pressing_ = false;
    std::uint32_t time_ = 0;
    Point pos_;
};

enum class ClickAction { showMenu, showWorkspace };
ClickAction clickAction(const std::string& workspaceID, const std::string& currFocusedWorkspace);

} // namespace tav::sidebar
