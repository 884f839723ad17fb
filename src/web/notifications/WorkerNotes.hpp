#pragma once
// The notes a page's service worker shows by itself reach the program with nothing but their texts: no page,
// no origin, no tag (EngineNotificationBus). The pages that could own the worker are asked whether their
// worker registrations list such a note; of the pages that do, the owner's takes it as its own, as it takes
// the page's other notes (in a window a page opened too). A burst is asked about in
// rounds: the notes that came while one round was asked go together in the next, so each page lists its
// worker's notes once a round, not once a note.
#include "platform/EngineNotificationBus.hpp"
#include "platform/Scheduler.hpp"
#include "web/notifications/WorkerNoteOwners.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tav {

// A note a page's worker registrations list: its texts cut to a note's bounds, as the engine's call gives them,
// and its tag.
struct ListedWorkerNote {
    EngineDesktopNote note;
    std::string tag;
};

// What one page's worker registrations list of the notes it was asked about.
struct WorkerNoteListing {
    // For each note asked about, in that order: its tag when listed.
    std::vector<std::optional<std::string>> tags;
    // For each note asked about: when the page last posted a message to the worker that lists it, in
    // milliseconds since 1970; none when it never did.
    std::vector<std::optional<double>> posted;
};

// One page as the search sees it.
class WorkerNotePage {
  public:
    // `listed` runs once, unless the page goes first.
    virtual void findWorkerNotes(const std::vector<EngineDesktopNote>& notes,
                                 std::function<void(WorkerNoteListing listing)> listed) = 0;
    // The workspace the page's notes go to, and whether it shows them on the desktop; none once its pad went.
    virtual std::optional<WorkerNoteOwners::Candidate> noteWorkspace() const = 0;
    // The page takes the note as its own, under the id given; `answer`, when set, tells the engine.
    virtual void takeWorkerNote(const EngineDesktopNote& note, const std::string& tag, std::uint64_t id,
                                EngineNotificationBus::Answer answer) = 0;
    // Every note its worker registrations list now; none when the page could not say. `listed` runs once,
    // unless the page goes first.
    virtual void listWorkerNotes(std::function<void(std::optional<std::vector<ListedWorkerNote>>)> listed) = 0;
    // `posted` runs once: true when the page next posts a message to its worker, false when its document goes
    // first; not at all when the page goes.
    virtual void awaitWorkerPost(std::function<void(bool posted)> posted) = 0;

  protected:
    ~WorkerNotePage() = default;
};

class WorkerNotes {
  public:
    // A page that has not answered in this time counts as not listing the notes.
    static constexpr double kAnswerSeconds = 5;
    // The ids the program gives these notes, apart from the engine's own for page notes.
    static constexpr std::uint64_t kFirstNoteID = std::uint64_t(1) << 62;
    // The texts one round asks each page about, at most; a round always asks about one note at least.
    static constexpr std::size_t kRoundTextBytes = 1024 * 1024;

    explicit WorkerNotes(Scheduler& scheduler);
    ~WorkerNotes();
    WorkerNotes(const WorkerNotes&) = delete;
    WorkerNotes& operator=(const WorkerNotes&) = delete;

    void add(WorkerNotePage& page);
    // Counts as not listing the notes it was asked about.
    void remove(WorkerNotePage& page);

    // Once every page has answered, the owner (WorkerNoteOwners) among the pages whose worker lists the note
    // takes it, one note a turn of the main loop; when none does, the engine hears 0, nothing is shown, and the
    // log counts the lost note.
    void place(const EngineDesktopNote& note, EngineNotificationBus::Answer answer);

    // The user has the workspace in front now.
    void inFront(const std::string& workspaceID) { owners_.inFront(workspaceID); }

    // The engine drops these notes unseen from now on (EngineNotificationBus). They are still listed by the
    // pages whose workers showed them, so each page is looked at now, after each load and after each message
    // it posts to its worker; a note found there the first time is placed as if the engine had handed it over.
    void engineGaveUp();
    // The page finished loading a document.
    void pageLoaded(WorkerNotePage& page);
    // A page is looked at at once, unless it was within the first interval, and again after each interval
    // once the last event: a worker shows its note a moment after the message, and a page that posts in a
    // burst is looked at once an interval.
    static constexpr double kLookAgainSeconds = 0.5;
    static constexpr double kLookLastSeconds = 3;

    // The rounds asked so far: a burst costs each page one listing a round.
    std::uint64_t rounds() const { return rounds_; }
    // Placed and not yet taken by a page: a quit now drops them.
    std::size_t waitingCount() const;

  private:
    struct Waiting {
        EngineDesktopNote note;
        EngineNotificationBus::Answer answer;
    };
    struct Round;
    // A note whose owner is chosen, waiting for its turn.
    struct Chosen {
        Waiting waiting;
        std::uint64_t page;
        std::string tag;
    };
    void ask();
    // Hands the chosen notes on one a turn of the main loop, so a burst never holds the loop.
    void takeNext();
    void answered(const std::shared_ptr<Round>& round);
    void finish(const std::shared_ptr<Round>& round, bool timedOut);
    WorkerNotePage* pageNumbered(std::uint64_t number) const;
    // Looks at the page now and again a moment later, and waits for its next message to its worker.
    void lookAfterEvent(std::uint64_t page);
    void look(std::uint64_t page);
    void awaitPost(std::uint64_t page);
    void found(const std::vector<ListedWorkerNote>& notes);

    Scheduler& scheduler_;
    WorkerNoteOwners owners_;
    // Each page with the number it was added under; a round remembers the numbers it asked.
    std::vector<std::pair<std::uint64_t, WorkerNotePage*>> pages_;
    std::uint64_t added_ = 0;
    std::uint64_t nextID_ = kFirstNoteID;
    std::deque<Waiting> waiting_;
    std::shared_ptr<Round> round_;
    std::uint64_t rounds_ = 0;
    std::deque<Chosen> chosen_;
    TimerHandle taking_;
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
