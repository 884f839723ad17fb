#pragma once
// What the web pads ask of the program: closing, load state for their controllers, and their icon and
// address kept in the stored record.
#include "web/WebPadServices.hpp"

namespace tav {

class AppController;
class DataStore;
class LivePads;
class UnbuiltSteps;

class AppWebPadHost final : public WebPadHost {
  public:
    AppWebPadHost(AppController& app, DataStore& store, LivePads& live, UnbuiltSteps& unbuilt)
        : app_(app), store_(store), live_(live), unbuilt_(unbuilt) {}

    void closePad(const std::string& padID, bool closeWorkspace) override;
    void openSubPad(const std::string& parentPadID, const std::string& domainID, const std::string& url) override;
    void updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) override;
    void padLoadFinished(const std::string& padID) override;
    void padLoadFailed(const std::string& padID) override;
    void padAddressChanged(const std::string& padID, const std::string& url) override;
    void setPadZoom(const std::string& padID, double zoom) override;
    void setFreeze(bool freeze) override;

  private:
    AppController& app_;
    DataStore& store_;
    LivePads& live_;
    UnbuiltSteps& unbuilt_;
};

} // namespace tav
