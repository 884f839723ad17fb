#pragma once
// What save panels and page dialogs ask of the program: the pad's workspace in front and the workspace's
// icon.
#include "web/dialogs/WebPromptHost.hpp"

namespace tav {

class WorkspaceSlides;
class DataStore;
class IconStore;

class AppPromptHost final : public WebPromptHost {
  public:
    AppPromptHost(WorkspaceSlides& slides, const DataStore& store, IconStore& icons)
        : slides_(slides),
          store_(store),
          icons_(icons) {}

    void showWorkspaceOfPad(const std::string& padID) override;
    Glib::RefPtr<Gdk::Pixbuf> workspaceIcon(const std::string& padID) override;

  private:
    WorkspaceSlides& slides_;
    const DataStore& store_;
    IconStore& icons_;
};

} // namespace tav
