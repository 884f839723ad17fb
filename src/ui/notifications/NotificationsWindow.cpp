/*
 * Shows notes as cards and moves their panel on and off the screen. It holds no notes itself: the
 * collection view asks the controller for them through a data source, and fill turns each into a
 * card with an icon. Clicks travel the other way, through callbacks that the controller sets.
 * Showing, sliding and refitting share parentFrame_ and windowOut_, so showBeside has to run first
 * to supply the frame that the others work from.
 */
#include "ui/notifications/NotificationsWindow.hpp"

#include "controls/PanelBackground.hpp"
#include "controls/RoundedWindowShape.hpp"
#include "controls/ThemeHelper.hpp"
#include "controls/TimingFunction.hpp"
#include "controls/WindowAnimations.hpp"
#include "recipes/IconStore.hpp"
#include "recipes/WorkspaceIconImage.hpp"
#include "ui/notifications/NotificationsPanelLayout.hpp"
#include "ui/notifications/NotificationsWindowController.hpp"

#include <gtk/gtk.h>

namespace tav {

namespace {
// Starts at full speed and slows to a stop.
constexpr TimingFunction easeOut{0, 0, 0.58, 1};
constexpr double slideDuration = 0.3;
} // namespace

NotificationsWindow::NotificationsWindow(NotificationsWindowController& controller, IconStore& icons)
    : Gtk::Window(Gtk::WINDOW_TOPLEVEL),
      controller_(controller),
      icons_(icons) {
    set_decorated(false);
    set_resizable(false);
    set_keep_above(true);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
    set_app_paintable(true);
    keepRoundedShape(*this, NotificationsPanelLayout::cornerRadius);

    notesScrollView.add(notesCollectionView);
    notesScrollView.set_vexpand(true);
    bkgView.pack_start(notesHeader, Gtk::PACK_SHRINK);
    bkgView.pack_start(notesScrollView, Gtk::PACK_EXPAND_WIDGET);
    add(bkgView);
    bkgView.show_all();

    // The callback is looked up at each click, not now, because the controller sets it only after
    // this constructor has run.
    notesHeader.clearBtn.signal_clicked().connect([this] {
        if (onClearBtnClick) onClearBtnClick();
    });
    notesCollectionView.onItemClick = [this](std::size_t index) {
        if (onCardClick) onCardClick(index);
    };
    notesCollectionView.onItemClose = [this](std::size_t index) {
        if (onCardClose) onCardClose(index);
    };
    notesCollectionView.setDataSource({[this] { return controller_.itemCount(); },
                                       [this](std::size_t index) { return controller_.itemAt(index); },
                                       [this](NotificationItem& item) { fill(item); }});
    // Kept for the run: a window-manager close only puts it away.
    signal_delete_event().connect([this](GdkEventAny*) {
        // Returning true stops GTK's default handling, which would destroy the window.
        slideOut();
        return true;
    });
}

void NotificationsWindow::fill(NotificationItem& item) {
    // An item without a note keeps whatever it showed before.
    if (!item.note) return;
    Glib::RefPtr<Gdk::Pixbuf> image;
    if (const auto icon = icons_.workspaceIcon(item.note->workspaceID, IconRole::Primary)) image = icon->image;
    // The program's own icon stands in both when the workspace has no icon entry and when its
    // entry carries no image.
    if (!image) image = icons_.appIcon();
    item.view().setCard(NotificationsPanelLayout::card(*item.note), image,
                        NotificationsPanelLayout::cardBackground(isDarkTheme()));
}

void NotificationsWindow::showBeside(const Rect& parentFrame) {
    parentFrame_ = parentFrame;
    // A slide still under way would go on moving the panel away from the place set below.
    slide_.cancel();
    windowOut_ = false;
    notesCollectionView.reloadData();
    bkgView.show();
    const Rect frame = NotificationsPanelLayout::frame(parentFrame_, false);
    set_size_request(int(frame.width), int(frame.height));
    show();
    setWindowFrameNow(gobj(), frame);
}

void NotificationsWindow::slideOut() {
    // Set before the animation starts, so a refit during the slide returns early and doesn't pull
    // the panel back.
    windowOut_ = true;
    // With a parent at x 0 and 1000 wide, the panel goes from x 650 to x 1050, which is 50 past
    // the parent's edge. The cards are hidden only when the slide ends, and showBeside shows them
    // again.
    slide_ = animateWindowFrame(gobj(), NotificationsPanelLayout::frame(parentFrame_, true), slideDuration, easeOut,
                                [this](bool) { bkgView.hide(); });
}

void NotificationsWindow::refit() {
    // A panel that is out or on its way out has no place beside the pad to return to.
    if (windowOut_) return;
    const Rect frame = NotificationsPanelLayout::frame(parentFrame_, false);
    set_size_request(int(frame.width), int(frame.height));
    setWindowFrameNow(gobj(), frame);
}

void NotificationsWindow::insertTop() {
    notesScrollView.scrollToTop();
    refit();
    notesCollectionView.reloadData();
}

void NotificationsWindow::removeAt(std::size_t) {
    // The store already lost the note, so the cards are rebuilt from it.
    notesCollectionView.reloadData();
    refit();
    // Checked after the reload, so the count no longer includes the removed note.
    if (notesCollectionView.itemCount() == 0) slideOut();
}

void NotificationsWindow::removeAll() {
    notesCollectionView.reloadData();
    slideOut();
}

bool NotificationsWindow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    // Painted before the base class draws the child widgets, so the cards land on top of the
    // background.
    paintPanelBackground(cr, get_allocated_width(), get_allocated_height(), NotificationsPanelLayout::cornerRadius,
                         showsClearCorners(*this), isDarkTheme());
    return Gtk::Window::on_draw(cr);
}

} // namespace tav
