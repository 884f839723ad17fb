#pragma once
// The notes a page's service worker shows by itself reach the program with nothing but their texts: no page,
// no origin, no tag (EngineNotificationBus). The pages that could own the worker are asked whether their
// worker registrations list such a note, and the owner's page takes it as its own, as it takes the page's other
// notes (in a window a page opened too): WorkerNoteSearch. Once the engine drops such notes unseen, the pages
// are looked at for them: WorkerNoteLooks. This is where the pads' pages come and go for both.
#include "platform/EngineNotificationBus.hpp"
#include "platform/Scheduler.hpp"
#include "web/notifications/WorkerNoteLooks.hpp"
#include "web/notifications/WorkerNotePage.hpp"
#include "web/notifications/WorkerNoteSearch.hpp"

#include <cstdint>
#include <string>

namespace tav {

class WorkerNotes {
  public:
    static constexpr double kAnswerSeconds = WorkerNoteSearch::kAnswerSeconds;
    static constexpr std::uint64_t kFirstNoteID = WorkerNoteSearch::kFirstNoteID;
    static constexpr std::size_t kRoundTextBytes = WorkerNoteSearch::kRoundTextBytes;
    static constexpr double kWaitSeconds = WorkerNoteSearch::kWaitSeconds;
    static constexpr std::size_t kMaxWaitingNotes = WorkerNoteSearch::kMaxWaitingNotes;
    static constexpr double kLookAgainSeconds = WorkerNoteLooks::kLookAgainSeconds;
    static constexpr double kLookLastSeconds = WorkerNoteLooks::kLookLastSeconds;

    explicit WorkerNotes(Scheduler& scheduler);

    void add(WorkerNotePage& page);
    // Counts as not listing the notes it was asked about.
    void remove(WorkerNotePage& page);

    // The page whose worker lists the note takes it (WorkerNoteSearch); when no page does, the engine hears 0.
    void place(const EngineDesktopNote& note, EngineNotificationBus::Answer answer) {
        search_.place(note, std::move(answer));
    }
    // The user has the workspace in front now.
    void inFront(const std::string& workspaceID) { search_.inFront(workspaceID); }

    // The engine drops these notes unseen from now on (EngineNotificationBus).
    void engineGaveUp() { looks_.engineGaveUp(); }
    // The page finished loading a document.
    void pageLoaded(WorkerNotePage& page);

    // The rounds asked so far: a burst costs each page one listing a round.
    std::uint64_t rounds() const { return search_.rounds(); }
    // Placed and not yet taken by a page: a quit now drops them.
    std::size_t waitingCount() const { return search_.waitingCount(); }

  private:
    WorkerNotePages pages_;
    WorkerNoteSearch search_;
    WorkerNoteLooks looks_;
};

} // namespace tav
