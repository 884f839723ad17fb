#pragma once
// What the web pads ask of the program: opening and closing pads, load state for their controllers, their
// icon and address kept in the stored record, and the page commands that reach other pads.
#include "web/engine/WebPadServices.hpp"

namespace tav {

class AppController;
class DataStore;
class LivePads;
class PadScreenSource;

class AppWebPadHost final : public WebPadHost {
  public:
    AppWebPadHost(AppController& app, DataStore& store, LivePads& live, PadScreenSource& screens)
        : app_(app), store_(store), live_(live), screens_(screens) {}

    void closePad(const std::string& padID, bool closeWorkspace) override;
    bool openSubPad(const std::string& parentPadID, const std::string& domainID, const std::string& url,
                    std::optional<Rect> frame, PadContentMaker makeContent) override;
    void applyRequestedFrame(const std::string& padID, const std::string& openerPadID, const Rect& pageFrame) override;
    void updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) override;
    void padLoadFinished(const std::string& padID) override;
    void padLoadFailed(const std::string& padID) override;
    void padAddressChanged(const std::string& padID, const std::string& url) override;
    void setPadZoom(const std::string& padID, double zoom) override;
    void setFreeze(bool freeze) override;
    void goHome(const std::string& padID) override;
    void openCurrPageInExternalBrowser(const std::string& padID) override;
    void setPadFullscreen(const std::string& padID, bool inFullscreen) override;
    void scheduleLoseFocusAction() override;
    void openPad(const std::string& domainID, const std::string& url) override;

  private:
    AppController& app_;
    DataStore& store_;
    LivePads& live_;
    PadScreenSource& screens_;
};

} // namespace tav
