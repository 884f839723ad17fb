#pragma once
// A workspace's traces on the desktop: its pictures in the icon store and the sidebar, and its website data
// and engine memory in the shared web data stores; and the clearing of every workspace's website data.
#include "app/WorkspaceTraces.hpp"
#include "platform/Scheduler.hpp"
#include "ui/menus/WebsiteDataClearing.hpp"

namespace tav {

class IconStore;
class SidebarController;

class DesktopWorkspaceTraces final : public WorkspaceTraces, public WebsiteDataClearing {
  public:
    static constexpr double kTrimDelaySeconds = 1.0;

    DesktopWorkspaceTraces(IconStore& icons, SidebarController& sidebar, Scheduler& scheduler)
        : icons_(icons),
          sidebar_(sidebar),
          scheduler_(scheduler) {}

    void loadWorkspaceIcon(const std::string& workspaceID, const std::string& address, bool primary,
                           std::int64_t weight) override;
    void renameWorkspace(const std::string& oldID, const std::string& newID) override;
    void forgetWorkspaceIcons(const std::string& workspaceID) override;
    void removeWebsiteData(const std::string& workspaceID) override;
    void releaseWorkspaceMemory(const std::string& workspaceID) override;

    // The default store's cookies (private workspaces keep theirs), every private workspace's store, and the
    // default store's other website data.
    void clearAllCookies() override;
    void removeAllWebsiteDataStores() override;
    void cleanWebCache() override;

  private:
    IconStore& icons_;
    SidebarController& sidebar_;
    Scheduler& scheduler_;
    TimerHandle trim_;
};

} // namespace tav
