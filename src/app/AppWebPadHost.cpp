#include "app/AppWebPadHost.hpp"

#include "app/AppController.hpp"
#include "app/LivePads.hpp"
#include "app/UnbuiltSteps.hpp"
#include "pads/PadController.hpp"
#include "state/DataStore.hpp"

namespace tav {

void AppWebPadHost::closePad(const std::string& padID, bool) { app_.closePad(padID); }

void AppWebPadHost::openSubPad(const std::string&, const std::string&, const std::string& url) {
    unbuilt_.openSubPad(url);
}

void AppWebPadHost::updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) {
    store_.setPadIcon(padID, iconURL, primary);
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

void AppWebPadHost::setPadZoom(const std::string& padID, double zoom) {
    auto pad = live_.find(padID);
    if (!pad) return;
    store_.setZoom(padID, zoom);
    pad->applyZoom();
}

void AppWebPadHost::setFreeze(bool freeze) { app_.freeze = freeze; }

} // namespace tav
