/*
 * MenuOwners builds the whole set around one log, and parts() hands it to an AppMenuModel. Calls
 * from the menu end as strings in that log, in the order they were made; alerts are also queued
 * with their callbacks until the test answers them. The fakes keep a reference to the log, so it
 * has to outlive them.
 */
#pragma once
// Stand-ins for what the application menu reaches, the spawner and the defaults, all writing into one call log
// so that tests can check the order across them. The shortcut window and the info text window are the real
// controllers over views that log when they are put up.
#include "pads/WorkspaceSlides.hpp"
#include "ui/AlertPresenter.hpp"
#include "ui/menus/AllPads.hpp"
#include "ui/menus/AppMenuModel.hpp"
#include "ui/menus/LoginItemWarning.hpp"
#include "ui/menus/TrackersAndStatusItem.hpp"
#include "ui/menus/UpdateOffer.hpp"
#include "ui/menus/WebsiteDataClearing.hpp"
#include "ui/panels/AboutPanel.hpp"
#include "ui/panels/InfoTextWindowController.hpp"
#include "ui/panels/ShortcutWindowController.hpp"

#include "platform/ProcessSpawner.hpp"
#include "platform/UserDefaults.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav::test {

using CallLog = std::vector<std::string>;

// The slides, the shell, the pads, the web data, the updates, the login warning and the alerts in one. An
// alert is logged by its message and waits for the test's answer.
class FakeMenuOwners final : public WorkspaceSlides,
                             public TrackersAndStatusItem,
                             public AllPads,
                             public WebsiteDataClearing,
                             public UpdateOffer,
                             public LoginItemWarning,
                             public AlertPresenter {
  public:
    // The log belongs to the test and is shared with the other fakes; one log for each fake would
    // lose the order between them.
    explicit FakeMenuOwners(CallLog& log) : log_(log) {}

    void slideInCurrentWorkspace() override { log_.push_back("slideInCurrentWorkspace"); }
    void slideOut() override { log_.push_back("slideOut"); }
    void showWorkspace(const std::string& id) override { log_.push_back("showWorkspace " + id); }
    void rebuildTrackers() override { log_.push_back("rebuildTrackers"); }
    void showTrackers() override { log_.push_back("showTrackers"); }
    void updateStatusItem() override { log_.push_back("updateStatusItem"); }
    void updateMuteOfAllPads() override { log_.push_back("updateMuteOfAllPads"); }
    void reloadAllPads() override { log_.push_back("reloadAllPads"); }
    void clearAllCookies() override { log_.push_back("clearAllCookies"); }
    void removeAllWebsiteDataStores() override { log_.push_back("removeAllWebsiteDataStores"); }
    void cleanWebCache() override { log_.push_back("cleanWebCache"); }
    // A question and not an action, so it leaves no trace in the log; the test sets updateKnown
    // beforehand.
    bool hasUpdate() const override { return updateKnown; }
    void installUpdate() override { log_.push_back("installUpdate"); }
    void showReleaseNotes() override { log_.push_back("showReleaseNotes"); }
    // Only the path is logged; the second argument is dropped.
    void loginItemNotChanged(const std::string& path, const std::string&) override {
        log_.push_back("loginItemNotChanged " + path);
    }

    // Returns at once without calling back, so the code under test goes on as with an alert still
    // open. The alert is copied for tests that look at more than its message.
    void show(const Alert& alert, Answered answered) override {
        log_.push_back("alert " + alert.message);
        alerts.push_back(alert);
        answers.push_back(std::move(answered));
    }
    // Answers the last alert shown, as its button of this index would (-1: closed otherwise).
    void answer(int button) {
        // Taken off the list before it is called, because the callback may show another alert,
        // which adds an answer of its own. At least one alert has to be waiting. With two open,
        // the first call answers the second alert and the next call the first.
        auto answered = answers.back();
        answers.pop_back();
        if (answered) answered(button);
    }

    bool updateKnown = false;
    // Alerts stay here after they are answered, while answers holds just the open ones, so the two
    // lists differ in length after the first answer.
    std::vector<Alert> alerts;
    std::vector<Answered> answers;

  private:
    CallLog& log_;
};

// A view without a real window: it logs when it is presented and otherwise only keeps the
// recorder's value, so the controller reads back what it set.
class LoggingShortcutWindow final : public ShortcutWindowView {
  public:
    explicit LoggingShortcutWindow(CallLog& log) : log_(log) {}
    void setEvents(ShortcutWindowEvents*) override {}
    // A fixed screen, so the controller's placement doesn't depend on the display the test runs
    // on.
    std::optional<Rect> mainScreenFrame() const override { return Rect{0, 0, 1280, 800}; }
    void present(const Rect&) override { log_.push_back("shortcutWindow.present"); }
    // Finishes at once, so closing is complete when the controller's call returns and no main loop
    // has to be turned.
    void fadeOut(std::function<void()> done) override { done(); }
    std::optional<HotKeyCombination> recorderValue() const override { return value_; }
    void setRecorderValue(std::optional<HotKeyCombination> value) override { value_ = value; }
    void beginRecording() override {}
    void endRecording() override {}
    void showMessage(const std::string&) override {}

  private:
    CallLog& log_;
    std::optional<HotKeyCombination> value_;
};

// Registers nothing with the system and reports no conflict, so any combination passes that check.
class IdleShortcutHotKeys final : public ShortcutHotKeys {
  public:
    void registerAllHotKeys() override {}
    void unregisterAllHotKeys() override {}
    HotKeyConflict hotKeyConflict(const std::string&, HotKeyCombination) const override { return HotKeyConflict::none; }
};

class LoggingInfoTextWindow final : public InfoTextWindowView {
  public:
    explicit LoggingInfoTextWindow(CallLog& log) : log_(log) {}
    void setEvents(InfoTextWindowEvents*) override {}
    std::optional<Rect> mainScreenFrame() const override { return Rect{0, 0, 1280, 800}; }
    // Loading is silent; the name is kept and logged once the window is presented, as "infoText "
    // followed by the last name loaded.
    void loadText(const std::string& name) override { loaded_ = name; }
    void present(const Rect&) override { log_.push_back("infoText " + loaded_); }
    void fadeOut(std::function<void()> done) override { done(); }

  private:
    CallLog& log_;
    std::string loaded_;
};

// Everything the application menu reaches, made around the store, the timers, the relauncher and the login
// entry of a test; quitting logs "terminate".
struct MenuOwners {
    // The controllers are real and own their logging views. The store, the preferences and the
    // scheduler are the caller's and are passed through.
    MenuOwners(CallLog& log, DataStore& store, GlobalPrefsStore& prefs, Scheduler& scheduler)
        : fakes(log),
          shortcutWindow(store, prefs, hotKeys, std::make_unique<LoggingShortcutWindow>(log)),
          infoText(std::make_unique<LoggingInfoTextWindow>(log)),
          about(scheduler),
          log_(log) {}

    // The order has to match the members of AppMenuModel::Parts. The one fakes object fills seven
    // places, one for each interface it implements. The result refers to this object, and its quit
    // callback captures it, so keep the MenuOwners alive as long as the model is in use.
    AppMenuModel::Parts parts(GlobalPrefsStore& prefs, StoredDocuments& documents, Scheduler& scheduler,
                              Relauncher& relauncher, LaunchAtLoginController& launchAtLogin) {
        return {prefs,     documents,  fakes,         fakes,
                fakes,     fakes,      fakes,         shortcutWindow,
                infoText,  about,      fakes,         fakes,
                scheduler, relauncher, launchAtLogin, [this] {
                    log_.push_back("terminate"); }};
    }

    FakeMenuOwners fakes;
    // Declared before shortcutWindow, whose constructor takes a reference to it: members are made
    // in this order and destroyed in reverse.
    IdleShortcutHotKeys hotKeys;
    ShortcutWindowController shortcutWindow;
    InfoTextWindowController infoText;
    AboutPanel about;

  private:
    CallLog& log_;
};

// Starts no process. The arguments are kept and "spawn" is logged even when succeeds is false, so
// a test of the failing case can still see the attempt.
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
    // Logged whether or not the key exists.
    void remove(std::string_view key) override {
        log_.push_back("remove " + std::string(key));
        inner.remove(key);
    }
    // Public, so a test can prepare or look at values, or remove them, without adding to the log.
    MemoryUserDefaults inner;

  private:
    CallLog& log_;
};

} // namespace tav::test
