#pragma once
// The usage signals "Launch" and "Awake" and their parameters. There is no analytics service on this
// platform: while the application id setting is empty nothing starts and nothing is sent; with one set, the
// signals only reach the log.
#include <map>
#include <string>

namespace tav {

class DataStore;
class GlobalPrefsStore;

class UsageSignals {
  public:
    UsageSignals(const DataStore& store, const GlobalPrefsStore& prefs, std::string analyticsAppID);

    // The parameters sent with every signal, from the stored preferences.
    static std::map<std::string, std::string> analyticsParameters(const DataStore& store,
                                                                  const GlobalPrefsStore& prefs);

    void start();
    void send(const std::string& name);
    bool started() const { return started_; }

  private:
    const DataStore& store_;
    const GlobalPrefsStore& prefs_;
    std::string appID_;
    bool started_ = false;
};

} // namespace tav
