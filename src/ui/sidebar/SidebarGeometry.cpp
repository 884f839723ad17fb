/*
 * Computes the sidebar's measures and choices from plain values, touching no widget and no store.
 * The icon count and window height give the scale, the scale and height give the frames, and an
 * icon's size gives its badge measures. The list functions compare the existing icons with the
 * stored groups and plan which to reuse. Only IconPress keeps state between calls: press records
 * time and place, and later events are judged against them.
 */
#include "ui/sidebar/SidebarGeometry.hpp"

#include "state/Consts.hpp"
#include "state/PadInfo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tav::sidebar {

bool isIndexPageGroup(const WorkspaceGroup& group) {
    // An old migrated group may carry the index page's id without its domain id.
    return (group.domainID && *group.domainID == kIndexPageID) ||
           (group.workspaceID && *group.workspaceID == kIndexPageID);
}

int countIcons(const std::vector<WorkspaceGroup>& groups) {
    return int(std::count_if(groups.begin(), groups.end(), [](const auto& g) { return !isIndexPageGroup(g); }));
}

// The divisor is the column's full height at scale 1. Ten icons give 27 + 300 + 119 = 446, so a
// height of 223 halves the column and 669 leaves it at 1. With no icons it is still 116, never
// zero.
double scaleRatio(int n, double H) {
    const double divisor = (n - 1) * 3.0 + 30.0 * n + 9 + 90 + 20;
    return std::min(1.0, H / divisor);
}

// The top views are stacked by fixed multiples of s, and only the front page icon hangs from the
// bottom. At s = 1 and height 600 the hide button starts at y 10, the switch at 34.9, the settings
// button at 55.9, the icon list at 76 and the front page icon at 560.
Layout layout(double s, double height) {
    Layout l;
    const double width = stripWidth(s);
    const double hide = 18 * s, sw = 15 * s;
    l.hideButton = {(width - hide) / 2, 10 * s, hide, hide};
    l.autoHideSwitch = {(width - sw) / 2, 30 * s * 0.83 + 10 * s, sw, sw};
    l.settingsButton = {(width - 30 * s) / 2, 30 * s * 0.7 + 30 * s * 0.83 + 10 * s, 30 * s, 18 * s};
    l.iconGroups = {0, 30 * s * 2.2 + 10 * s};
    l.iconGroupsWidth = 30 * s;
    l.spacing = 3 * s * 0.95;
    l.frontPageIcon = {(width - 30 * s) / 2, height - 10 * s - 30 * s, 30 * s, 30 * s};
    l.hideFrameSide = 30 * s;
    l.hideInset = 6 * s * 1.65;
    l.switchFrameSide = 30 * s * 0.475;
    l.switchInset = 6 * s * 0.7;
    l.settingsFrameSide = 30 * s;
    l.settingsInset = 6 * s * 1.65;
    l.iconSize = 30 * s;
    l.iconInset = 6 * s;
    l.frontIconSize = 30 * s;
    l.frontIconInset = 6 * s * 1.5;
    return l;
}

IconMetrics iconMetrics(double iconSize) {
    // Line weight rounds down and highlighter width up, so they differ between multiples of ten:
    // size 30 gives 6, 3, 3, but size 15 gives 3, 1, 2.
    return {std::round(iconSize / 5), std::floor(iconSize / 10), std::ceil(iconSize / 10)};
}

BadgeColor badgeColor(std::optional<std::int64_t> runtimeBadge, int unreadNotes) {
    BadgeColor c = BadgeColor::none;
    if (runtimeBadge && *runtimeBadge > 0) c = *runtimeBadge == 9007199254740991 ? BadgeColor::red : BadgeColor::orange;
    // Comes last on purpose: one unread note turns the badge red whatever the runtime badge said.
    // Without notes, an absent, zero or negative badge shows none.
    if (unreadNotes >= 1) c = BadgeColor::red;
    return c;
}

std::array<double, 4> badgeComponents(BadgeColor color) {
    if (color == BadgeColor::none) return {0, 0, 0, 0};
    const auto& c = color == BadgeColor::red ? Consts::badgeRedColor() : Consts::badgeOrangeColor();
    return {c.red, c.green, c.blue, c.alpha};
}

bool iconsMatchGroups(const std::vector<std::string>& iconIDs, const std::vector<WorkspaceGroup>& groups) {
    std::vector<std::string> shown, wanted;
    for (const auto& id : iconIDs)
        if (id != kIndexPageID) shown.push_back(id);
    for (const auto& g : groups)
        if (g.workspaceID && !isIndexPageGroup(g)) wanted.push_back(*g.workspaceID);
    // Order counts as well as content: icons b, a do not match groups a, b, so a moved workspace
    // leads to a new plan.
    return shown == wanted;
}

std::vector<PlannedIcon> reloadPlan(const std::vector<std::string>& iconIDs,
                                    const std::vector<WorkspaceGroup>& groups) {
    std::vector<PlannedIcon> plan;
    // Each icon is handed out once, because the caller moves its ownership out. Icons a, b against
    // groups b, c, a give reuse 1, a new icon, reuse 0; a second group with the same id gets a new
    // icon.
    std::vector<bool> taken(iconIDs.size(), false);
    for (const auto& g : groups) {
        // A group without a workspace id cannot get an icon; the index page has its own.
        if (!g.workspaceID || isIndexPageGroup(g)) continue;
        PlannedIcon p{*g.workspaceID, std::nullopt};
        for (std::size_t i = 0; i < iconIDs.size(); ++i) {
            if (!taken[i] && iconIDs[i] == *g.workspaceID) {
                taken[i] = true;
                p.reuse = i;
                break;
            }
        }
        plan.push_back(std::move(p));
    }
    return plan;
}

Rect badgeRect(double iconWidth, const IconMetrics& m) {
    // For an icon 30 wide with metrics 6 and 3 this is x 21, y 4.5, side 6.
    return {iconWidth - m.badgeSize - m.badgeLineWeight, 1.5 * m.badgeLineWeight, m.badgeSize, m.badgeSize};
}

std::optional<Rect> fittedImageFrame(Size image, Size view, double inset) {
    // The tighter side decides: a 60 by 30 image in a 30 by 30 view with inset 6 gets 0.3, so 18
    // by 9. An inset that uses up the view makes this zero or negative, which is refused below.
    const double f = std::min((view.width - 2 * inset) / image.width, (view.height - 2 * inset) / image.height);
    const double w = image.width * f, h = image.height * f;
    // An image without area leaves the icon as it was.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) return std::nullopt;
    return Rect{inset, inset, w, h};
}

std::string tooltipText(const std::string& recipeTooltip, const std::optional<NotificationInfo>& newest) {
    std::string text = recipeTooltip;
    if (newest) text += "\n\n" + newest->title + "\n" + newest->body;
    return text;
}

IconPress::Down IconPress::press(std::uint32_t eventFlags, std::uint32_t time, Point root) {
    // Only the upper 16 bits are compared, so Control together with another flag there is an
    // ordinary press. A right click leaves the recorded press as it was.
    if ((eventFlags & 0xFFFF0000u) == 0x40000u) return Down::rightClick;
    pressing_ = true;
    time_ = time;
    pos_ = root;
    return Down::pressing;
}

bool IconPress::longPressFired() {
    if (!pressing_) return false;
    pressing_ = false;
    return true;
}

bool IconPress::dragged(Point root) {
    // GTK may report motion without movement; only a real move is a drag.
    if (root == pos_) return false;
    pressing_ = false;
    return true;
}

void IconPress::moved() { pressing_ = false; }

// Judges time and distance only, not whether the press was cancelled; a caller that needs this
// must ask pressing() first, since it is cleared here. Both limits are exclusive: 749 ms can be a
// click, 750 ms cannot.
bool IconPress::release(std::uint32_t time, Point root) {
    pressing_ = false;
    const std::uint32_t dt = time - time_; // server time wraps; unsigned difference stays right
    return dt < kClickLimitMs && std::abs(root.x - pos_.x) < kClickSlop && std::abs(root.y - pos_.y) < kClickSlop;
}

ClickAction clickAction(const std::string& workspaceID, const std::string& currFocusedWorkspace) {
    return workspaceID == currFocusedWorkspace ? ClickAction::showMenu : ClickAction::showWorkspace;
}

} // namespace tav::sidebar
