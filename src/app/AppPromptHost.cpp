/*
 * Both methods first find the pad's workspace in the stored records. An unknown pad id is no
 * error: no workspace is brought forward, and the icon comes back empty, as it does for a
 * workspace without one.
 */
#include "app/AppPromptHost.hpp"

#include "pads/WorkspaceSlides.hpp"
#include "recipes/IconStore.hpp"
#include "recipes/WorkspaceIconImage.hpp"
#include "state/DataStore.hpp"

namespace tav {

void AppPromptHost::showWorkspaceOfPad(const std::string& padID) {
    auto pad = store_.padInfos().find(padID);
    if (pad != store_.padInfos().end()) slides_.showWorkspace(pad->second.workspaceID);
}

Glib::RefPtr<Gdk::Pixbuf> AppPromptHost::workspaceIcon(const std::string& padID) {
    auto pad = store_.padInfos().find(padID);
    if (pad == store_.padInfos().end()) return {};
    auto icon = icons_.workspaceIcon(pad->second.workspaceID, IconRole::Primary);
    return icon ? icon->image : Glib::RefPtr<Gdk::Pixbuf>();
}

} // namespace tav
