#pragma once
// What pad web views read from the stored records and ask of the application controller. The controller
// implements the host; tests give fakes.
#include "recipes/PadRecipe.hpp"
#include "web/PageMessageHandler.hpp"
#include "web/WebNotificationHost.hpp"
#include "web/WebPadRecords.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tav {

class PagePermissions;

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
    virtual void openSubPad(const std::string& parentPadID, const std::string& domainID, const std::string& url) = 0;
    virtual void updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) = 0;
    // The pad's controller, when there is one: loaded and no longer errored, minimum width reset.
    virtual void padLoadFinished(const std::string& padID) = 0;
    // The pad's controller, when there is one: errored, so it reloads when next shown.
    virtual void padLoadFailed(const std::string& padID) = 0;
    virtual void padAddressChanged(const std::string& padID, const std::string& url) = 0;
};

// Opens an address outside the program: http and https in the default browser; other schemes with their
// handler, but only from the user's own click.
class ExternalOpener {
  public:
    virtual ~ExternalOpener() = default;
    virtual void open(const std::string& uri, bool byUserClick) = 0;
};

struct WebPadEnvironment {
    WebRecords& records;
    WebPadHost& host;
    // The index page's requests.
    PageMessageHandler& pages;
    ExternalOpener& opener;
    // The file:// address of the index page; its messages count only while a view shows it.
    std::string indexPageURL;
    // Where the pages' notifications go; without it they are swallowed.
    WebNotificationHost* notifications = nullptr;
    // Decides the pages' location, camera and device requests; without it they are refused.
    PagePermissions* permissions = nullptr;
};

} // namespace tav
