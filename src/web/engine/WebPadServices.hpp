#pragma once
// What pad web views read from the stored records and ask of the workspaces that hold the pads. The
// workspaces implement the host; tests give fakes.
#include "pads/PadContent.hpp"
#include "platform/ExternalOpener.hpp"
#include "platform/Geometry.hpp"
#include "recipes/PadRecipe.hpp"
#include "web/engine/PageMessageHandler.hpp"
#include "web/engine/WebNotificationHost.hpp"
#include "web/engine/WebPadRecords.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tav {

class ClientIdentities;
class EngineGeolocation;
class EngineDownloads;
class NotificationPermissions;
class PadViewRegistry;
class PageDialogPresenter;
class PagesAfterRestart;
class WebPromptHost;
class PagePermissions;
class WorkerNotes;

class WebRecords {
  public:
    virtual ~WebRecords() = default;
    virtual std::optional<WebPadInfo> padInfo(const std::string& padID) const = 0;
    virtual std::optional<WebWorkspacePrefs> workspacePrefs(const std::string& workspaceID) const = 0;
    // The catalogued recipe of a domain id, null when there is none.
    virtual PadRecipePtr cachedRecipe(const std::string& domainID) const = 0;
    // Never null; asked with an empty address while a view is made.
    virtual PadRecipePtr recipeForDomain(const std::string& domainID) = 0;
    virtual bool enableFullScreen() const = 0;
    virtual std::string indexPagePrefsJSON() const = 0;
    // Every stored pad's address and original address, as stored.
    virtual std::vector<std::string> padAddresses() const = 0;
};

class WebPadHost {
  public:
    virtual ~WebPadHost() = default;
    // Closes the pad, or its whole workspace when asked and it is a main pad.
    virtual void closePad(const std::string& padID, bool closeWorkspace) = 0;
    // A pad for a page's new window: a sub pad, or the main pad of the workspace the recipe gives the address.
    // `frame`: the one the page asked for; `makeContent`: content sharing the opener's engine set-up, into
    // which the engine loads the page itself (none: the pad loads the address). False when nothing opened.
    virtual bool openSubPad(const std::string& parentPadID, const std::string& domainID, const std::string& url,
                            std::optional<Rect> frame, PadContentMaker makeContent) = 0;
    // The frame a page asked for its new window, known only once the engine shows it: in the page's own root
    // coordinates (y down), zero where it asked nothing; placed on the opener's screen.
    virtual void applyRequestedFrame(const std::string& padID, const std::string& openerPadID,
                                     const Rect& pageFrame) = 0;
    virtual void updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) = 0;
    // The pad's controller, when there is one: loaded and no longer errored, minimum width reset.
    virtual void padLoadFinished(const std::string& padID) = 0;
    // The pad's controller, when there is one: errored, so it reloads when next shown.
    virtual void padLoadFailed(const std::string& padID) = 0;
    // The user pressed a key in the pad's page.
    virtual void keyTyped(const std::string& padID) = 0;
    virtual void padAddressChanged(const std::string& padID, const std::string& url) = 0;
    // Stores the pad's zoom and applies it, when the pad has a controller.
    virtual void setPadZoom(const std::string& padID, double zoom) = 0;
    // While set (a print dialog is open), the pads do not slide out.
    virtual void setFreeze(bool freeze) = 0;
    // Home, asked from a pad's own window: only a main pad's, outside the index page; its workspace's main pad
    // loads its home page.
    virtual void goHome(const std::string& padID) = 0;
    // The current page of the pad's workspace's main pad, also when asked from a sub pad.
    virtual void openCurrPageInExternalBrowser(const std::string& padID) = 0;
    // An element of the pad's page entered or left full screen: the pads make way, then come back.
    virtual void setPadFullscreen(const std::string& padID, bool inFullscreen) = 0;
    // The pads slide out shortly, as after a click outside them.
    virtual void scheduleLoseFocusAction() = 0;
    // A local file opened in a pad of its own, shown.
    virtual void openPad(const std::string& domainID, const std::string& url) = 0;
};

struct WebPadEnvironment {
    WebRecords& records;
    WebPadHost& host;
    // The index page's requests.
    PageMessageHandler& pages;
    ExternalOpener& opener;
    // Every context a view loads in sends its downloads here.
    EngineDownloads& downloads;
    // Each view enters itself while it lives: the one the downloads name their pad by.
    PadViewRegistry& views;
    // The page's modal questions, the workspace icon they show, and client certificates.
    WebPromptHost& prompts;
    PageDialogPresenter& dialogs;
    ClientIdentities& identities;
    // The file:// address of the index page; its messages count only while a view shows it.
    std::string indexPageURL;
    // Where the pages' notifications go.
    WebNotificationHost& notifications;
    // Allows the pads' origins to notify before they ask; each chain of views enters itself.
    NotificationPermissions& notificationPermissions;
    // Decides the pages' location, camera and device requests, and keeps the pads in while a file panel is open.
    PagePermissions& permissions;
    // Feeds positions to the pages allowed the location.
    EngineGeolocation& geolocation;
    // Finds the page whose service worker showed a note by itself.
    WorkerNotes& workerNotes;
    // Holds the first loads of the pages made while the program comes back after a crash.
    PagesAfterRestart& restart;
};

} // namespace tav
