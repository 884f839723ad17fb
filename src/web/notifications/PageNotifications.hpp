#pragma once
// The notifications of one pad's pages: the engine's (from the page or its service worker) go to the pad's
// own WebNotifier, also in a window a page opened; the page's own script shim posts through the page messages. The page
// is asked for permission after each load, and hears of the clicks on what it showed; it also tells whether its worker
// showed a note by itself (WorkerNotes). The folder holds the notifier, the shim's reading, which sites may notify and
// the search for a worker's own notes.
#include "web/notifications/WorkerNotes.hpp"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace tav {

class PageScriptRunner;
class WebNotifier;
struct WebPadEnvironment;

class PageNotifications final : public WorkerNotePage {
  public:
    // The notes count as the pad's, whichever view opened it.
    PageNotifications(WebKitWebView* view, PageScriptRunner& scripts, const WebPadEnvironment& env,
                      const std::string& padID, std::int64_t viewHash);
    ~PageNotifications();
    PageNotifications(const PageNotifications&) = delete;
    PageNotifications& operator=(const PageNotifications&) = delete;

    // The page asks for permission, unless the pad is gone or its workspace shows badges only.
    void requestPermission();
    // A click on one the page showed: the shim's go to the page's script, the engine's to the notifier that
    // kept them.
    void clicked(std::uint64_t id, bool isShim);
    // Its kept notifications go with it: a click on one of a closed pad's has no page to reach.
    void stop();

    // WorkerNotePage: asked in a script world of the program's own, which the page's scripts cannot reach.
    void findWorkerNotes(const std::vector<EngineDesktopNote>& notes,
                         std::function<void(WorkerNoteListing listing)> listed) override;
    std::optional<WorkerNoteOwners::Candidate> noteWorkspace() const override;
    void takeWorkerNote(const EngineDesktopNote& note, const std::string& tag, std::uint64_t id,
                        EngineNotificationBus::Answer answer) override;
    void listWorkerNotes(std::function<void(std::optional<std::vector<ListedWorkerNote>>)> listed) override;
    void awaitWorkerPost(std::function<void(bool posted)> posted) override;

  private:
    static int show(WebKitWebView* view, void* notification, PageNotifications* self);
    static void loadChanged(WebKitWebView* view, int event, PageNotifications* self);

    PageScriptRunner& scripts_;
    WebKitWebView* view_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
    bool listed_ = false;
    // Gone once the view stops.
    std::unique_ptr<WebNotifier> notifier_;
};

} // namespace tav
