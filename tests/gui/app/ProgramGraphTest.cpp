// The program's own object graph, made as at launch but not started (no window shown). The compiler proves
// most of the wiring; these cases check what the types leave open (a seam two of the program's parts could
// hold, a pointer that may be null, a callback that may be empty) and that the page reports which once
// landed in empty bodies change the stored pad of a live controller.
#include "app/Program.hpp"
#include "state/StoredStateLoad.hpp"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace tav;

namespace {

// The whole object behind the seam, whichever of its bases the seam is.
template <class Expected, class Seam> bool heldBy(const Seam& seam, const Expected& part) {
    // Through the part's own base, which need not start where the part does.
    return typeid(seam) == typeid(Expected) && &seam == static_cast<const Seam*>(&part);
}

TEST(ProgramGraph, WhatTheTypesLeaveOpenIsHeldByTheProgramsOwnPart) {
    Program program([] {}, 0);

    // The web contents and the offloaded views both make pad contents: the pads ask the web contents, which
    // hand an offloaded pad on to the other.
    EXPECT_TRUE(heldBy(program.padFactory.services().contents, program.contents));
    ASSERT_NE(program.contents.others(), nullptr) << "an offloaded pad would get a web view";
    EXPECT_TRUE(heldBy(*program.contents.others(), program.offloadedViews));

    ASSERT_NE(program.defaults.failures(), nullptr) << "a failed save of the settings would go untold";
    EXPECT_TRUE(heldBy(*program.defaults.failures(), program.saveWarning));

    EXPECT_FALSE(program.contents.environment().indexPageURL.empty())
        << "the index page's messages would count from no page";
}

// The quit is handed to two parts, the second time moved: each must still hold it.
TEST(ProgramGraph, TheMenusAndTheIndexPagesQuitBothEndTheRun) {
    int quits = 0;
    Program program([&quits] { ++quits; }, 0);

    program.menus.model().quit();
    EXPECT_EQ(quits, 1) << "the menu's quit";

    PageMessageHandler& page = program.indexPageRequests;
    page.quit();
    EXPECT_EQ(quits, 2) << "the index page's quit";
}

TEST(ProgramGraph, PageAddressAndIconReportsReachTheStoredPad) {
    Program program([] {}, 0);
    tav::loadStoredState(program.store, program.prefs, program.indexPage);
    PadInfo pad;
    pad.padID = "p1";
    pad.workspaceID = "W";
    pad.domainID = "mail.example.co.uk";
    pad.isMainPad = true;
    program.store.addPad(pad);
    // Addresses are followed for pads with a live controller; this one has no address to load yet.
    program.recipes.recipeForDomain(pad.domainID, "");
    program.workspaces.makePadController("p1", true);

    WebPadHost& host = program.workspaces;
    host.padAddressChanged("p1", "https://mail.example.co.uk/inbox/7");
    host.updatePadInfo("p1", "https://mail.example.co.uk/favicon.png", true);

    const PadInfo& stored = program.store.padInfos().at("p1");
    EXPECT_EQ(stored.padURL, "https://mail.example.co.uk/inbox/7");
    EXPECT_EQ(stored.padPrimaryIcon, "https://mail.example.co.uk/favicon.png");
}

} // namespace
