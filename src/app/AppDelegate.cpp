#include "app/AppDelegate.hpp"

#include "app/AppShell.hpp"
#include "app/SchemeURL.hpp"
#include "app/Slides.hpp"
#include "app/Workspaces.hpp"
#include "state/GlobalPrefsStore.hpp"

namespace tav {

void AppDelegate::openSchemeURL(const std::vector<std::string>& uris) {
    if (auto request = parseSchemeURL(uris)) workspaces_.openHandedOver(request->domainID, request->address);
}

void AppDelegate::handleReopen() {
    if (prefs_.globalPrefs().hideStatusIcon) {
        prefs_.setHideStatusIcon(false);
        shell_.updateStatusItem();
    }
    slides_.slideInCurrentWorkspace();
}

} // namespace tav
