#pragma once
// The program's side of save panels and page dialogs, for web tests: a host that records, a save panel
// that answers from the main loop as a person would, and the download wiring built on them.
#include "support/RecordingNotifier.hpp"
#include "web/dialogs/ClientIdentities.hpp"
#include "web/dialogs/PageDialogPresenter.hpp"
#include "web/dialogs/WebPromptHost.hpp"
#include "web/downloads/DownloadFailureNotice.hpp"
#include "web/downloads/DownloadManager.hpp"
#include "web/downloads/EngineDownloads.hpp"

#include <glibmm/main.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav::test {

class RecordingPromptHost : public WebPromptHost, public OutsideClickPause {
  public:
    std::vector<std::string> shown;
    int pauses = 0;
    int resumes = 0;
    Glib::RefPtr<Gdk::Pixbuf> icon;

    void showWorkspaceOfPad(const std::string& padID) override { shown.push_back(padID); }
    void pause(double) override { ++pauses; }
    void resume(double) override { ++resumes; }
    void restart() override {}
    Glib::RefPtr<Gdk::Pixbuf> workspaceIcon(const std::string&) override { return icon; }
};

// Without a choice set, every panel is closed without choosing. A held panel stays open until released.
class ScriptedSavePanel : public SavePanel {
  public:
    std::function<std::optional<std::string>(const std::string& proposedName)> choose;
    bool hold = false;
    std::vector<std::string> proposed;

    void run(const std::string& proposedName, GtkWindow*, Answer answer) override {
        proposed.push_back(proposedName);
        std::optional<std::string> path = choose ? choose(proposedName) : std::nullopt;
        held_ = [answer, path] { answer(path); };
        if (!hold) release();
    }
    void release() {
        if (!held_) return;
        Glib::signal_idle().connect_once(held_);
        held_ = nullptr;
    }

  private:
    std::function<void()> held_;
};

// Answers every question from the main loop with `reply` (by default the second button), after writing
// down what was shown.
class ScriptedPageDialogs : public PageDialogPresenter {
  public:
    std::function<Reply(const PageDialogContent&)> reply;
    std::vector<PageDialogContent> shown;
    std::vector<bool> withIcon;

    Withdraw present(const PageDialogContent& content, const Glib::RefPtr<Gdk::Pixbuf>& icon, GtkWindow*,
                     Answer answer) override {
        shown.push_back(content);
        withIcon.push_back(static_cast<bool>(icon));
        Reply r = reply ? reply(content) : Reply{};
        Glib::signal_idle().connect_once([answer, r] { answer(r); });
        // Answered on the next turn of the loop, before anything could take it away.
        return [] {};
    }
};

class NoClientIdentities : public ClientIdentities {
  public:
    std::vector<std::string> asked;
    std::vector<ClientIdentity> identitiesFor(const std::string& host) override {
        asked.push_back(host);
        return {};
    }
};

struct TestPrompts {
    // The registry names the pad each download started in.
    explicit TestPrompts(const PadViewRegistry& views) : engine{manager, failures, views} {}

    RecordingPromptHost host;
    ScriptedSavePanel panel;
    DownloadManager manager{host, host, panel};
    RecordingNotifier notifier;
    DownloadFailureNotice failures{notifier};
    EngineDownloads engine;
    ScriptedPageDialogs dialogs;
    NoClientIdentities identities;
};

} // namespace tav::test
