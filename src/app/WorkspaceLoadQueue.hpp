#pragma once
// The stored workspaces made after the one shown at start-up: held until the shown page has loaded (or the
// hold runs out) and the user has not typed for a moment, then made one per quiet turn of the main loop with
// at most `maxLoading` of their pages loading at once, so input, redraws and the shown page keep going in
// between.
#include "platform/Scheduler.hpp"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tav {

class WorkspaceLoadQueue {
  public:
    // Long enough for an ordinary page; a page that never finishes must not keep the others out for good.
    static constexpr double holdSeconds = 3.0;
    // Each page starting up is a web process competing for the processors with the pages already shown.
    static constexpr std::size_t maxLoading = 2;
    // A page starting up competes with typing for the processors: none is made until the keys have stopped
    // this long, nor this soon after the shown page loaded, when the user starts typing into it.
    static constexpr double typingQuietSeconds = 1.0;
    // Answers whether a page now loads that will report through `loaded`.
    using Make = std::function<bool(const std::string& workspaceID)>;

    WorkspaceLoadQueue(Scheduler& scheduler, Make make);
    ~WorkspaceLoadQueue();
    WorkspaceLoadQueue(const WorkspaceLoadQueue&) = delete;
    WorkspaceLoadQueue& operator=(const WorkspaceLoadQueue&) = delete;

    // Replaces what is queued and holds it.
    void start(std::vector<std::string> workspaceIDs);
    // The shown page is up: the steps begin.
    void release();
    // A key was typed into a pad.
    void keyTyped();
    // A workspace's page has loaded or failed: the next one may start.
    void loaded(const std::string& workspaceID);
    // Out of the queue, for the caller to make at once; false when it was not queued.
    bool take(const std::string& workspaceID);
    bool queued(const std::string& workspaceID) const;
    bool empty() const { return ids_.empty(); }
    // Nothing more is made (quitting).
    void stop();

  private:
    struct Loading {
        std::string workspaceID;
        TimerHandle limit;
    };
    void step();
    void scheduleStep();
    void waitForQuiet();
    void free(const std::string& workspaceID);

    Scheduler& scheduler_;
    Make make_;
    std::deque<std::string> ids_;
    std::vector<Loading> loading_;
    bool held_ = false;
    TimerHandle hold_, step_, quiet_;
};

} // namespace tav
