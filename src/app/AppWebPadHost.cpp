#include "app/AppWebPadHost.hpp"

#include "app/AppController.hpp"
#include "app/LivePads.hpp"
#include "app/UnbuiltSteps.hpp"
#include "pads/PadController.hpp"
#include "state/DataStore.hpp"

namespace tav {

void AppWebPadHost::closePad(const std::string& padID, bool closeWorkspace) { app_.closePad(padID, closeWorkspace); }

void AppWebPadHost::openSubPad(const std::string&, const std::string&, const std::string& url) {
    unbuilt_.openSubPad(url);
}

void AppWebPadHost::updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) {
    app_.updatePadInfo(padID, iconURL, primary);
}

void AppWebPadHost::padLoadFinished(const std::string& padID) {
    if (auto pad = live_.find(padID)) {
        pad->loaded = true;
        pad->errored = false;
    }
}

void AppWebPadHost::padLoadFailed(const std::string& padID) {
    if (auto pad = live_.find(padID)) pad->errored = true;
}

void AppWebPadHost::padAddressChanged(const std::string& padID, const std::string& url) {
    store_.setPadURL(padID, url);
}

} // namespace tav
