#pragma once
// What downloads and page dialogs ask of the program: the pad's workspace brought to the front and the
// workspace's icon for a page's alert.
#include <gdkmm/pixbuf.h>

#include <string>

namespace tav {

class WebPromptHost {
  public:
    virtual ~WebPromptHost() = default;
    // Shows the pad's workspace; nothing for a pad the store does not hold.
    virtual void showWorkspaceOfPad(const std::string& padID) = 0;
    // The image of the primary icon of the pad's workspace; null without a record or an image yet.
    virtual Glib::RefPtr<Gdk::Pixbuf> workspaceIcon(const std::string& padID) = 0;
};

} // namespace tav
