// The program's own object graph, made as at launch but not started (no window shown): each seam is held by
// the program's real part, and the page reports that once landed in empty bodies change the stored pad of a
// live controller.
#include "app/Program.hpp"
#include "ui/panels/UserAgentWindow.hpp"
#include "ui/settings/ConfigMenuWindow.hpp"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace tav;

namespace {

// The whole object behind the seam, whichever of its bases the seam is.
template <class Expected, class Seam> bool heldBy(const Seam& seam, const Expected& part) {
    // Through the part's own base, which need not start where the part does.
    return typeid(seam) == typeid(Expected) && &seam == static_cast<const Seam*>(&part);
}

TEST(ProgramGraph, EverySeamIsHeldByTheProgramsOwnPart) {
    Program program([] {});

    // The coordinators, each over the program's own stores, views and platform services.
    const Slides::Parts& slides = program.slides.parts();
    EXPECT_EQ(&slides.store, &program.store);
    EXPECT_EQ(&slides.notes, &program.notes);
    EXPECT_EQ(&slides.live, &program.livePads);
    EXPECT_TRUE(heldBy(slides.shell, program.shell));
    EXPECT_EQ(&slides.monitor, &program.monitor);
    EXPECT_TRUE(heldBy(slides.screens, program.mainScreens));
    EXPECT_TRUE(heldBy(slides.padScreens, program.screenSource));
    EXPECT_EQ(&slides.mainScreen, &program.mainPadScreen);
    EXPECT_TRUE(heldBy(slides.app, program.activation));
    EXPECT_TRUE(heldBy(slides.workspaces, program.workspaces));
    EXPECT_TRUE(heldBy(program.monitor.target(), program.slides));

    const Workspaces::Parts& workspaces = program.workspaces.parts();
    EXPECT_EQ(&workspaces.store, &program.store);
    EXPECT_TRUE(heldBy(workspaces.padFactory, program.padFactory));
    EXPECT_TRUE(heldBy(workspaces.recipes, program.padRecipes));
    EXPECT_TRUE(heldBy(workspaces.shell, program.shell));
    EXPECT_TRUE(heldBy(workspaces.traces, program.traces));
    EXPECT_EQ(&workspaces.live, &program.livePads);
    EXPECT_EQ(&workspaces.slides, &program.slides);
    EXPECT_EQ(&workspaces.hotKeys, &program.hotKeys);
    EXPECT_EQ(&workspaces.favourites, &program.favourites);

    const HotKeys::Parts& keys = program.hotKeys.parts();
    EXPECT_TRUE(heldBy(keys.service, program.hotKeyService));
    EXPECT_TRUE(heldBy(keys.shell, program.shell));
    EXPECT_EQ(&keys.slides, &program.slides);

    const WorkspaceSettings::Parts& settingsParts = program.settings.parts();
    EXPECT_TRUE(heldBy(settingsParts.traces, program.traces));
    EXPECT_EQ(&settingsParts.monitor, &program.monitor);

    const NotificationIntake::Parts& intake = program.intake.parts();
    EXPECT_EQ(&intake.notes, &program.notes);
    EXPECT_TRUE(heldBy(intake.notesList, program.notificationsWindow));
    EXPECT_EQ(&intake.slides, &program.slides);
    EXPECT_TRUE(heldBy(intake.notifier, program.notifier));
    EXPECT_EQ(&program.shell.notificationsWindow(), &program.notificationsWindow);

    const Startup::Parts& startup = program.startup.parts();
    EXPECT_TRUE(heldBy(startup.steps, program.steps));
    EXPECT_TRUE(heldBy(startup.shell, program.shell));
    EXPECT_TRUE(heldBy(startup.screens, program.mainScreens));
    EXPECT_EQ(&startup.slides, &program.slides);
    EXPECT_EQ(&startup.workspaces, &program.workspaces);
    EXPECT_EQ(&startup.hotKeys, &program.hotKeys);
    EXPECT_EQ(&startup.intake, &program.intake);

    const DesktopFollowing::Parts& following = program.following.parts();
    EXPECT_EQ(&following.monitor, &program.monitor);
    EXPECT_TRUE(heldBy(following.steps, program.steps));
    EXPECT_TRUE(heldBy(following.recipes, program.padRecipes));
    EXPECT_TRUE(heldBy(following.missionControl, program.missionControl));
    EXPECT_EQ(&following.slides, &program.slides);

    const PadServices& pads = program.padFactory.services();
    EXPECT_TRUE(heldBy(pads.store, program.padStore));
    EXPECT_TRUE(heldBy(pads.screens, program.screenSource));
    EXPECT_EQ(&pads.mainScreen, &program.mainPadScreen);
    EXPECT_TRUE(heldBy(pads.contents, program.contents));
    EXPECT_TRUE(heldBy(pads.workspaces, program.workspaces));
    EXPECT_TRUE(heldBy(pads.slides, program.slides));
    EXPECT_TRUE(heldBy(pads.keys, program.hotKeys));
    EXPECT_TRUE(heldBy(pads.shell, program.shell));
    EXPECT_TRUE(heldBy(pads.menus, program.padMenus));
    EXPECT_TRUE(heldBy(pads.app, program.activation));
    EXPECT_TRUE(heldBy(pads.opener, program.opener));
    ASSERT_NE(program.contents.others(), nullptr);
    EXPECT_TRUE(heldBy(*program.contents.others(), program.offloadedViews));

    const WebPadEnvironment& web = program.contents.environment();
    EXPECT_TRUE(heldBy(web.records, program.webRecords));
    EXPECT_TRUE(heldBy(web.host, program.workspaces));
    EXPECT_TRUE(heldBy(web.pages, program.indexPageRequests));
    EXPECT_TRUE(heldBy(web.opener, program.opener));
    EXPECT_EQ(&web.downloads, &program.engineDownloads);
    EXPECT_TRUE(heldBy(web.prompts, program.promptHost));
    EXPECT_TRUE(heldBy(web.dialogs, program.pageDialogs));
    EXPECT_TRUE(heldBy(web.identities, program.clientIdentities));
    EXPECT_TRUE(heldBy(web.notifications, program.intake));
    EXPECT_FALSE(web.indexPageURL.empty()) << "the index page's messages would count from no page";
    ASSERT_EQ(&web.permissions, &program.pagePermissions);
    EXPECT_TRUE(heldBy(program.pagePermissions.host(), program.permissionHost));
    EXPECT_TRUE(heldBy(program.pagePermissions.slides(), program.slides));
    EXPECT_TRUE(heldBy(program.pagePermissions.prompt(), program.prompt));
    EXPECT_EQ(&program.prompt.answers(), static_cast<const PermissionAnswers*>(&program.settings));
    ASSERT_EQ(&web.geolocation, &program.engineGeolocation);
    EXPECT_EQ(&program.engineGeolocation.geolocator(), &program.geolocator);
    EXPECT_TRUE(heldBy(program.geolocator.source(), program.locationSource));
    EXPECT_TRUE(heldBy(program.geolocator.pause(), program.monitor));

    EXPECT_EQ(&program.documents.defaults(), &program.defaults);
    ASSERT_NE(program.defaults.failures(), nullptr);
    EXPECT_TRUE(heldBy(*program.defaults.failures(), program.saveWarning));
    EXPECT_TRUE(heldBy(program.saveWarning.notifier(), program.notifier));

    const IndexPageRequests::Parts& index = program.indexPageRequests.parts();
    EXPECT_EQ(&index.workspaces, &program.workspaces);
    EXPECT_EQ(&index.favourites, &program.favourites);
    EXPECT_EQ(&index.monitor, &program.monitor);
    EXPECT_EQ(&index.store, &program.store);
    EXPECT_EQ(&index.livePads, &program.livePads);
    EXPECT_EQ(&index.favouritePanel, &program.favouritePanel);
    EXPECT_EQ(&index.menus, &program.menus);
    EXPECT_TRUE(index.quit) << "the index page's quit would do nothing";

    // Each row of the application menu reaches the owner of its concern.
    const AppMenuModel::Parts& menu = program.menus.model().parts();
    EXPECT_EQ(&menu.prefs, &program.prefs);
    EXPECT_EQ(&menu.documents, &program.documents);
    EXPECT_EQ(&menu.slides, static_cast<WorkspaceSlides*>(&program.slides));
    EXPECT_EQ(&menu.shell, static_cast<TrackersAndStatusItem*>(&program.shell));
    EXPECT_EQ(&menu.pads, static_cast<AllPads*>(&program.livePads));
    EXPECT_EQ(&menu.websiteData, static_cast<WebsiteDataClearing*>(&program.traces));
    EXPECT_EQ(&menu.updates, static_cast<UpdateOffer*>(&program.updates));
    EXPECT_EQ(&menu.shortcutWindow, &program.shortcutWindow);
    EXPECT_EQ(&menu.infoText, &program.infoText);
    EXPECT_EQ(&menu.about, &program.about);
    EXPECT_EQ(&menu.loginItemWarning, static_cast<LoginItemWarning*>(&program.saveWarning));
    EXPECT_TRUE(heldBy(menu.alerts, program.alerts));
    EXPECT_EQ(&menu.scheduler, &program.scheduler);
    EXPECT_EQ(&menu.relauncher, &program.relauncher);
    EXPECT_EQ(&menu.launchAtLogin, &program.launchAtLogin);
    EXPECT_TRUE(menu.quit) << "the menu's quit would do nothing";

    const AppUpdateController::Parts& updates = program.updates.parts();
    EXPECT_EQ(&updates.scheduler, &program.scheduler);
    EXPECT_TRUE(heldBy(updates.alerts, program.alerts));
    EXPECT_TRUE(heldBy(updates.opener, program.opener));

    const SidebarActions& sidebar = program.sidebar.actions();
    EXPECT_TRUE(heldBy(sidebar.slides, program.slides));
    EXPECT_TRUE(heldBy(sidebar.mainPads, program.mainPads));
    EXPECT_TRUE(heldBy(sidebar.padWindows, program.livePads));
    EXPECT_TRUE(heldBy(sidebar.settingsPanel, program.configMenu));
    EXPECT_TRUE(heldBy(sidebar.mainMenu, program.menus));

    ASSERT_EQ(typeid(program.configMenu.window()), typeid(ConfigMenuWindow));
    const ConfigMenuSeams& settings =
        static_cast<ConfigMenuWindow&>(program.configMenu.window()).menuView().model().seams();
    EXPECT_TRUE(heldBy(settings.slides, program.slides));
    EXPECT_TRUE(heldBy(settings.mainPads, program.mainPads));
    EXPECT_TRUE(heldBy(settings.workspaces, program.workspaces));
    EXPECT_TRUE(heldBy(settings.shortcutWindow, program.shortcutWindow));
    EXPECT_TRUE(heldBy(settings.userAgentWindow, program.userAgentWindow));
    EXPECT_TRUE(heldBy(settings.pause, program.monitor));
    EXPECT_EQ(typeid(program.userAgentWindow.window()), typeid(UserAgentWindow));
}

TEST(ProgramGraph, PageAddressAndIconReportsReachTheStoredPad) {
    Program program([] {});
    program.store.load(program.prefs, program.indexPage);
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
