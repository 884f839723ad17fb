#pragma once
// What save panels and page dialogs ask of the program: the pad's workspace in front, the click-outside
// monitor held around them, and the workspace's icon.
#include "web/dialogs/WebPromptHost.hpp"

namespace tav {

class AppController;
class DataStore;
class IconStore;

class AppPromptHost final : public WebPromptHost {
  public:
    AppPromptHost(AppController& app, const DataStore& store, IconStore& icons)
        : app_(app), store_(store), icons_(icons) {}

    void showWorkspaceOfPad(const std::string& padID) override;
    void pauseTransiencyMonitor() override;
    void resumeTransiencyMonitor(double seconds) override;
    Glib::RefPtr<Gdk::Pixbuf> workspaceIcon(const std::string& padID) override;

  private:
    AppController& app_;
    const DataStore& store_;
    IconStore& icons_;
};

} // namespace tav
