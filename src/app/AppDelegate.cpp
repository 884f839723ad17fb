#include "app/AppDelegate.hpp"

#include "app/AppController.hpp"
#include "app/SchemeURL.hpp"
#include "state/DataStore.hpp"

namespace tav {

void AppDelegate::openSchemeURL(const std::vector<std::string>& uris) {
    if (auto request = parseSchemeURL(uris)) controller_.workspaces.openPad(request->domainID, request->address, true);
}

void AppDelegate::handleReopen() {
    if (store_.globalPrefs().hideStatusIcon) {
        store_.setHideStatusIcon(false);
        shell_.updateStatusItem();
    }
    controller_.slides.slideInCurrentWorkspace();
}

} // namespace tav
