// The notifications list panel as a real window under Xvfb and openbox, given to its controller by hand since
// the program never makes one, and following the stored notes: cards for them, a new note on top, a real click
// and the clear button.
#include "platform/Resources.hpp"
#include "platform/ScreenSpace.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/FakeScheduler.hpp"
#include "support/MainLoop.hpp"
#include "support/PointerAim.hpp"
#include "support/XTestDriver.hpp"
#include "ui/notifications/NotificationsWindow.hpp"
#include "ui/notifications/NotificationsWindowController.hpp"
#include "unit/recipes/IconTestSupport.hpp"
#include "unit/state/FakeRecipes.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

// Clicks only if the pointer really got onto the widget; false means no click was sent, which
// callers assert on.
bool clickAt(XTestDriver& input, Gtk::Widget& widget) {
    if (!pointerOnto(input, widget)) return false;
    input.click(1);
    return true;
}

// Where the panel stands beside its parent's frame (100, 50, 800 x 600): 30 in from its right and top edges.
constexpr int kShownX = 100 + 800 - 320 - 30, kShownY = 50 + 30;

// Notes in a real store, the controller and the window form a loop: a click reaches the actions
// given at attachment, these change the store, and the store's signal makes the controller refresh
// the cards. The controller and the icons are declared before the window that is built with them,
// so the window is destroyed first.
class NotificationsWindowGui : public testing::Test {
  protected:
    StoreTestBed bed;
    DataStore& store = bed.store;
    GlobalPrefsStore& prefs = bed.prefs;
    IndexPageStore& indexPage = bed.indexPage;
    NotificationStore notes;
    NoIconFetcher iconFetcher;
    std::unique_ptr<IconStore> icons;
    NotificationsWindowController controller{store, notes};
    std::unique_ptr<NotificationsWindow> window;
    std::vector<std::string> actions;
    XTestDriver input;

    void addNote(std::uint64_t id, const std::string& title) {
        NotificationInfo note;
        note.workspaceID = "W";
        note.id = id;
        note.title = title;
        note.body = "body of " + title;
        notes.add(note);
    }

    // Reads the titles from the cards in the window and not from the store, in the order shown
    // with the top card first.
    std::vector<std::string> cardTitles() {
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < window->notesCollectionView.itemCount(); ++i)
            titles.push_back(window->notesCollectionView.item(i)->view().title.get_text());
        return titles;
    }

    void SetUp() override {
        tav::loadStoredState(store, prefs, indexPage);
        // The controller is attached by this pad's id, and the pad's workspace is the one the
        // notes carry. That link is what makes the notes belong to this panel.
        PadInfo pad;
        pad.padID = "main";
        pad.workspaceID = "W";
        pad.domainID = "d.example";
        pad.isMainPad = true;
        store.addPad(pad);
        // Both notes are stored before the signal is connected, so their cards cannot come from a
        // change announcement; they have to be picked up when the window is attached or shown.
        addNote(1, "first");
        addNote(2, "second");
        icons = std::make_unique<IconStore>(resources::path("images"), IconStore::Sources{}, &iconFetcher);
        window = std::make_unique<NotificationsWindow>(controller, *icons);
        controller.attachWindow(*window, "main",
                                {[this](const NotificationInfo& note, bool forward) {
                                     // The flag tells a click on the card from its close button.
                                     // Both remove the note, so the recorded word is the only
                                     // trace of which one happened.
                                     actions.push_back((forward ? "click " : "close ") + note.title);
                                     notes.remove(note.workspaceID, note.id);
                                 },
                                 [this](const std::string& ws) {
                                     actions.push_back("clear " + ws);
                                     notes.removeAll(ws);
                                 }});
        // As the program's store followers connect it.
        notes.signalNotesChanged().connect(sigc::mem_fun(controller, &NotificationsWindowController::notesChanged));
        // The frame is given in GDK coordinates and converted first. With a panel 320 wide and a
        // margin of 30, the expected place is x = 100 + 800 - 320 - 30 = 550 and y = 50 + 30 = 80.
        window->showBeside(ScreenSpace::shared().fromGdk(Rect{100, 50, 800, 600}));
        // The window manager maps the window where it likes; the window then moves to its frame.
        ASSERT_TRUE(runUntil(
            [&] {
                int x = 0, y = 0;
                window->get_window()->get_origin(x, y);
                // The position is checked along with visibility, because a test that aimed at a
                // card while the panel was still moving would miss it.
                return shownOnScreen(*window) && std::abs(x - kShownX) <= 1 && std::abs(y - kShownY) <= 1;
            },
            kWindowManagerTime))
            << "the panel is shown at its frame";
    }
};

TEST_F(NotificationsWindowGui, ShowsCardsOfTheStoredNotesInsideTheParentsRightEdge) {
    // The newest note comes first, although it was added last.
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"second", "first"}));
    auto& card = window->notesCollectionView.item(0)->view();
    EXPECT_EQ(card.body.get_text(), "body of second");
    // The pointer is not on the card, so its close button stays hidden.
    EXPECT_FALSE(card.closeBtn.get_visible());
    EXPECT_EQ(card.get_allocated_width(), 300);
    EXPECT_EQ(card.get_allocated_height(), 70);
    int x = 0, y = 0;
    window->get_window()->get_origin(x, y);
    EXPECT_NEAR(x, kShownX, 1);
    EXPECT_NEAR(y, kShownY, 1);
    EXPECT_EQ(window->get_allocated_width(), 320);
    // The parent's height less a margin of 30 at the top and another 30 at the bottom: 540.
    EXPECT_EQ(window->get_allocated_height(), 600 - 60);
}

TEST_F(NotificationsWindowGui, ANewNoteGoesOnTopAndAClickedCardLeavesWithItsNote) {
    addNote(3, "third");
    // No main loop turn lies between adding the note and this check, so the cards have to follow
    // the store's signal directly.
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"third", "second", "first"}));
    runFor(0.2);
    // Index 1 is "second" now that "third" has moved in above it.
    ASSERT_TRUE(clickAt(input, *window->notesCollectionView.item(1)));
    ASSERT_TRUE(runUntil([&] { return !actions.empty(); }, 5));
    EXPECT_EQ(actions, (std::vector<std::string>{"click second"}));
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"third", "first"}));
    // Two notes are left, so a clicked card must not take the panel with it.
    EXPECT_FALSE(window->windowOut());
}

TEST_F(NotificationsWindowGui, TheClearButtonEmptiesTheWorkspaceAndSlidesThePanelOut) {
    ASSERT_TRUE(clickAt(input, window->notesHeader.clearBtn));
    ASSERT_TRUE(runUntil([&] { return !actions.empty(); }, 5));
    EXPECT_EQ(actions, (std::vector<std::string>{"clear W"}));
    EXPECT_TRUE(cardTitles().empty());
    // The slide counts as out from the moment it starts; the window itself is still moving, which
    // is why its position is waited for below.
    EXPECT_TRUE(window->windowOut());
    ASSERT_TRUE(runUntil(
        [&] {
            int x = 0, y = 0;
            window->get_window()->get_origin(x, y);
            // The parent ends at x = 900, and the panel has to come to rest at least 50 beyond
            // that, less one pixel of tolerance: 949 or more.
            return x >= 100 + 800 + 50 - 1;
        },
        5));
}

} // namespace
