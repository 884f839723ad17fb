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
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// What one page's worker registrations list of the notes it was asked about.
struct WorkerNoteListing {
    // For each note asked about, in that order: its tag when listed.
    std::vector<std::optional<std::string>> tags;
    // When the page last posted a message to its worker, in milliseconds since 1970.
    std::optional<double> lastPosted;
};

// One page as the search sees it.
class WorkerNotePage {
  public:
    // `listed` runs once, unless the page goes first.
    virtual void findWorkerNotes(const std::vector<EngineDesktopNote>& notes,
                                 std::function<void(WorkerNoteListing listing)> listed) = 0;
    // The workspace the page's notes go to, and whether it shows them on the desktop; none once its pad went.
    virtual std::optional<WorkerNoteOwners::Candidate> noteWorkspace() const = 0;
    // The page takes the note as its own, under the id given.
    virtual void takeWorkerNote(const EngineDesktopNote& note, const std::string& tag, std::uint64_t id,
                                EngineNotificationBus::Answer answer) = 0;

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
};

} // namespace tav
