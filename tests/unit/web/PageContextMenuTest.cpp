// The context menu's layout over plain lists of engine items (link or not, separators or not), the link
// item's new title, and the text "Copy URL" puts on the clipboard.
#include "web/menu/PageContextMenu.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace tav;

namespace {

// Letters stand for the engine's items: "s" a separator, "L" the link's new-window item, others any item.
// Ours: "X" open link outside, "+" "-" "0" zoom in, out, reset, "P" open page outside, "C" copy, "|" our
// separators. "N" is the link item renamed.
std::string render(const std::string& engine) {
    std::vector<PageMenuItem> items;
    for (char c : engine)
        items.push_back({c == 's', c == 'L'});
    std::string shown;
    for (const PageMenuSlot& slot : PageContextMenu::extend(items).slots) {
        switch (slot.kind) {
        case PageMenuSlot::Kind::engineItem:
            shown += engine.at(slot.engineIndex);
            break;
        case PageMenuSlot::Kind::linkInNewPad:
            shown += 'N';
            break;
        case PageMenuSlot::Kind::separator:
            shown += '|';
            break;
        case PageMenuSlot::Kind::command: {
            static const std::map<PageMenuCommand, char> letters{{PageMenuCommand::openLinkInExternalBrowser, 'X'},
                                                                 {PageMenuCommand::zoomIn, '+'},
                                                                 {PageMenuCommand::zoomOut, '-'},
                                                                 {PageMenuCommand::resetZoom, '0'},
                                                                 {PageMenuCommand::openPageInExternalBrowser, 'P'},
                                                                 {PageMenuCommand::copyURL, 'C'}};
            shown += letters.at(slot.command);
        }
        }
    }
    return shown;
}

struct LayoutCase {
    const char* name;
    const char* engine;
    const char* shown;
};
class PageMenuLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(PageMenuLayoutTest, BlockGoesAtTheLastSeparatorAndLinkItemsAfterTheLink) {
    EXPECT_EQ(render(GetParam().engine), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Menus, PageMenuLayoutTest,
                         testing::Values(LayoutCase{"pageWithSeparators", "abscsd", "abscCP|+-0|sd"},
                                         LayoutCase{"noSeparatorPutsTheBlockOnTop", "abc", "CP|+-0|abc"},
                                         LayoutCase{"linkItemRenamedAndFollowed", "Lbsc", "NXbCP|+-0|sc"},
                                         LayoutCase{"onlyTheFirstLinkItem", "LLs", "NXLCP|+-0|s"},
                                         LayoutCase{"linkWithoutSeparator", "aL", "CP|+-0|aNX"},
                                         LayoutCase{"emptyMenu", "", "CP|+-0|"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageContextMenu, TellsWhenTheLinkItemsShow) {
    EXPECT_TRUE(PageContextMenu::extend({{false, false}, {false, true}}).showsLinkItems);
    EXPECT_FALSE(PageContextMenu::extend({{false, false}, {true, false}}).showsLinkItems);
}

TEST(PageContextMenu, LinkItemTitleSaysPadForEveryWindow) {
    EXPECT_EQ(PageContextMenu::linkItemTitle("Open Link in New _Window"), "Open Link in New _Pad");
    EXPECT_EQ(PageContextMenu::linkItemTitle("Window to Window"), "Pad to Pad");
    EXPECT_EQ(PageContextMenu::linkItemTitle("Fenster"), "Fenster");
}

TEST(PageContextMenu, TitlesOfTheAddedItems) {
    EXPECT_EQ(PageContextMenu::title(PageMenuCommand::zoomIn), "+ Zoom In");
    EXPECT_EQ(PageContextMenu::title(PageMenuCommand::zoomOut), "\u2212 Zoom Out");
    EXPECT_EQ(PageContextMenu::title(PageMenuCommand::copyURL), "Copy URL");
}

TEST(PageContextMenu, CopiedTextOfALocalFileIsItsPlainPath) {
    EXPECT_EQ(PageContextMenu::copiedText("file:///home/ann/My%20Notes/a%23b.txt"), "/home/ann/My Notes/a#b.txt");
    EXPECT_EQ(PageContextMenu::copiedText("https://mail.example/inbox?q=a%20b#top"),
              "https://mail.example/inbox?q=a%20b#top");
}

} // namespace
