/*
 * Stands in for the program's pad host with overrides that do nothing, apart from keeping the id
 * of each pad whose load finished, which a test can read.
 */
#pragma once
// A web pad host for tests of one view: it only counts the pads whose page finished loading.
#include "web/engine/WebPadServices.hpp"

#include <string>
#include <vector>

namespace tav::test {

class QuietWebPadHost : public WebPadHost {
  public:
    // One entry per finished load, in order: a pad that loads twice is listed twice, so the size
    // counts loads.
    std::vector<std::string> finished;

    void closePad(const std::string&, bool) override {}
    // Refuses without calling the content maker.
    bool openSubPad(const std::string&, const std::string&, const std::string&, std::optional<Rect>,
                    PadContentMaker) override {
        return false;
    }
    void applyRequestedFrame(const std::string&, const std::string&, const Rect&) override {}
    void updatePadInfo(const std::string&, const std::string&, bool) override {}
    void padLoadFinished(const std::string& padID) override { finished.push_back(padID); }
    // Leaves no trace, so a failed load looks like one still under way.
    void padLoadFailed(const std::string&) override {}
    void keyTyped(const std::string&) override {}
    void padAddressChanged(const std::string&, const std::string&) override {}
    void setPadZoom(const std::string&, double) override {}
    void setFreeze(bool) override {}
    void goHome(const std::string&) override {}
    void openCurrPageInExternalBrowser(const std::string&) override {}
    void setPadFullscreen(const std::string&, bool) override {}
    void scheduleLoseFocusAction() override {}
    void openPad(const std::string&, const std::string&) override {}
};

} // namespace tav::test
