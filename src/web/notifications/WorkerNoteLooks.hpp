#pragma once
// Once the engine drops the notes service workers show by themselves (EngineNotificationBus), they are still
// listed by the pages whose workers showed them: each page is looked at then, after each load and after each
// message it posts to its worker, and a note found there the first time is placed as if the engine had
// handed it over.
#include "platform/EngineNotificationBus.hpp"
#include "platform/Scheduler.hpp"
#include "web/notifications/WorkerNotePage.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tav {

class WorkerNoteLooks {
  public:
    // A page is looked at at once, unless it was within the first interval, and again after each interval
    // once the last event: a worker shows its note a moment after the message, and a page that posts in a
    // burst is looked at once an interval.
    static constexpr double kLookAgainSeconds = 0.5;
    static constexpr double kLookLastSeconds = 3;

    using Place = std::function<void(const EngineDesktopNote& note)>;
    WorkerNoteLooks(Scheduler& scheduler, const WorkerNotePages& pages, Place place);
    ~WorkerNoteLooks();
    WorkerNoteLooks(const WorkerNoteLooks&) = delete;
    WorkerNoteLooks& operator=(const WorkerNoteLooks&) = delete;

    void engineGaveUp();
    void pageAdded(std::uint64_t page);
    // The page finished loading a document.
    void pageLoaded(std::uint64_t page);
    void pageGone(std::uint64_t page);

  private:
    // Looks at the page now and again a moment later, and waits for its next message to its worker.
    void lookAfterEvent(std::uint64_t page);
    void look(std::uint64_t page);
    void awaitPost(std::uint64_t page);
    void found(const std::vector<ListedWorkerNote>& notes);

    Scheduler& scheduler_;
    const WorkerNotePages& pages_;
    Place place_;
    bool engineGaveUp_ = false;
    // Each note found on the pages once, by its texts and tag.
    std::set<std::string> found_;
    // The page's wait for its next message to its worker, by the number of the wait; a wait that ends as
    // another has begun (its document went, the page loaded a new one) starts none.
    std::map<std::uint64_t, std::uint64_t> awaiting_;
    std::uint64_t awaits_ = 0;
    struct Looks {
        std::optional<double> last;
        TimerHandle again;
        TimerHandle lastly;
    };
    std::map<std::uint64_t, Looks> looks_;
};

} // namespace tav
