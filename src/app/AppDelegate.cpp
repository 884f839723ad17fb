/*
 * Turns requests from outside into calls on the coordinators: an address that parses opens a pad,
 * and one that does not sends back the parser's reason.
 */
#include "app/AppDelegate.hpp"

#include "app/AppShell.hpp"
#include "app/SchemeURL.hpp"
#include "app/Slides.hpp"
#include "app/Workspaces.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/StoredDocuments.hpp"

namespace tav {

std::string AppDelegate::openSchemeURL(const std::vector<std::string>& uris) {
    const auto [request, refusal] = parseSchemeURL(uris);
    if (!request) return refusal;
    workspaces_.openHandedOver(request->domainID, request->address);
    documents_.writeHeld();
    return "";
}

void AppDelegate::handleReopen() {
    // The preference is stored first, because the shell makes or drops the status item according
    // to it.
    if (prefs_.globalPrefs().hideStatusIcon) {
        prefs_.setHideStatusIcon(false);
        shell_.updateStatusItem();
    }
    slides_.slideInCurrentWorkspace();
}

} // namespace tav
