#pragma once
// Stand-ins for the controller, the spawner and the defaults, all writing into one call log so that tests can
// check the order across them.
#include "ui/menus/MenuActions.hpp"

#include "platform/ProcessSpawner.hpp"
#include "platform/UserDefaults.hpp"

#include <functional>
#include <string>
#include <vector>

namespace tav::test {

using CallLog = std::vector<std::string>;

class FakeMenuActions final : public MenuActions {
  public:
    explicit FakeMenuActions(CallLog& log) : log_(log) {}

    void slideInCurrentWorkspace() override { log_.push_back("slideInCurrentWorkspace"); }
    void slideOut() override { log_.push_back("slideOut"); }
    void showWorkspace(const std::string& id) override { log_.push_back("showWorkspace " + id); }
    void terminate() override { log_.push_back("terminate"); }
    void setPadTriggerPlace(PadTriggerPlace place) override {
        log_.push_back(place == PadTriggerPlace::Edge ? "setPadTriggerPlace Edge" : "setPadTriggerPlace Corner");
        if (onTriggerPlace) onTriggerPlace(place);
    }
    void rebuildAndShowTrackers() override { log_.push_back("rebuildAndShowTrackers"); }
    void removeStatusItem() override { log_.push_back("removeStatusItem"); }
    void ensureStatusItem() override { log_.push_back("ensureStatusItem"); }
    void updateMuteOfAllPads() override { log_.push_back("updateMuteOfAllPads"); }
    void reloadAllPads() override { log_.push_back("reloadAllPads"); }
    void clearAllCookies() override { log_.push_back("clearAllCookies"); }
    void removeAllWebsiteDataStores() override { log_.push_back("removeAllWebsiteDataStores"); }
    void cleanWebCache() override { log_.push_back("cleanWebCache"); }
    void showShortcutWindow(const std::string& id) override { log_.push_back("showShortcutWindow '" + id + "'"); }
    void showShortcutsText() override { log_.push_back("showShortcutsText"); }
    bool hasUpdate() const override { return updateKnown; }
    void installUpdate() override { log_.push_back("installUpdate"); }
    void showReleaseNotes() override { log_.push_back("showReleaseNotes"); }
    void showAboutPanel() override { log_.push_back("showAboutPanel"); }
    void loginItemNotChanged(const std::string& path, const std::string&) override {
        log_.push_back("loginItemNotChanged " + path);
    }

    bool updateKnown = false;
    std::function<void(PadTriggerPlace)> onTriggerPlace;

  private:
    CallLog& log_;
};

class FakeSpawner final : public ProcessSpawner {
  public:
    explicit FakeSpawner(CallLog& log) : log_(log) {}
    bool spawnAfterExit(const std::vector<std::string>& argv) override {
        log_.push_back("spawn");
        spawned.push_back(argv);
        return succeeds;
    }
    std::vector<std::vector<std::string>> spawned;
    bool succeeds = true;

  private:
    CallLog& log_;
};

// Memory defaults that log every removal.
class LoggingDefaults final : public UserDefaults {
  public:
    explicit LoggingDefaults(CallLog& log) : log_(log) {}
    StoredData read(std::string_view key) const override { return inner.read(key); }
    bool setData(std::string_view key, std::string_view bytes) override { return inner.setData(key, bytes); }
    void remove(std::string_view key) override {
        log_.push_back("remove " + std::string(key));
        inner.remove(key);
    }
    MemoryUserDefaults inner;

  private:
    CallLog& log_;
};

} // namespace tav::test
