#include "app/AppWebPadHost.hpp"

#include "app/AppController.hpp"
#include "app/LivePads.hpp"
#include "pads/PadController.hpp"
#include "state/DataStore.hpp"

namespace tav {

void AppWebPadHost::closePad(const std::string& padID, bool closeWorkspace) { app_.closePad(padID, closeWorkspace); }

bool AppWebPadHost::openSubPad(const std::string& parentPadID, const std::string& domainID, const std::string& url,
                               std::optional<Rect> frame, PadContentMaker makeContent) {
    return app_.openSubPad(parentPadID, domainID, url, frame, std::move(makeContent)) != nullptr;
}

void AppWebPadHost::applyRequestedFrame(const std::string& padID, const Rect& frame) {
    app_.applyRequestedFrame(padID, frame);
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
    app_.padURLChanged(padID, url);
}

void AppWebPadHost::setPadZoom(const std::string& padID, double zoom) {
    auto pad = live_.find(padID);
    if (!pad) return;
    store_.setZoom(padID, zoom);
    pad->applyZoom();
}

void AppWebPadHost::setFreeze(bool freeze) { app_.freeze = freeze; }

} // namespace tav
