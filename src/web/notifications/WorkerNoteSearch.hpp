#pragma once
// The search for the page of a note a service worker showed by itself: every page is asked whether its worker
// registrations list the note, and of the pages that do, the owner's (WorkerNoteOwners) takes it. A burst is
// asked about in rounds: the notes that came while one round was asked go together in the next, so each page
// lists its worker's notes once a round, not once a note.
//
// A page slow to answer delays the notes only it may list, never costs them: once a round's time is up, the
// notes a page has listed go to their owner and the next round is asked, while the rest wait for the pages
// still silent, within a bound in time and in count. A note is dropped only when every page has answered, or
// gone, without listing it, or when it reached that bound: a page silent that long has hung, and with it the
// workers it runs, so the note goes as one no page lists.
#include "platform/EngineNotificationBus.hpp"
#include "platform/Scheduler.hpp"
#include "web/notifications/WorkerNoteOwners.hpp"
#include "web/notifications/WorkerNotePage.hpp"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tav {

class WorkerNoteSearch {
  public:
    // Until then every page's answer is waited for, so that the best owner is chosen; after it, a listing page
    // is enough.
    static constexpr double kAnswerSeconds = 5;
    // The ids the program gives these notes, apart from the engine's own for page notes.
    static constexpr std::uint64_t kFirstNoteID = std::uint64_t(1) << 62;
    // The texts one round asks each page about, at most; a round always asks about one note at least.
    static constexpr std::size_t kRoundTextBytes = 1024 * 1024;
    // The longest a note waits for pages that do not answer, from when they were asked. A page on a loaded
    // machine answers within seconds; one silent for half a minute has hung, and the engine, which waits 20 s,
    // was told long before that nothing was shown; a note that late has lost its moment anyway. A page that
    // leaves a question unanswered that long is asked no more until it answers.
    static constexpr double kWaitSeconds = 30;
    // The most notes that wait for silent pages past a round's time, the oldest let go first: the largest burst
    // carried whole while every page answers late; a few megabytes at most, each note cut to its text bounds.
    static constexpr std::size_t kMaxWaitingNotes = 1000;

    WorkerNoteSearch(Scheduler& scheduler, const WorkerNotePages& pages);
    ~WorkerNoteSearch();
    WorkerNoteSearch(const WorkerNoteSearch&) = delete;
    WorkerNoteSearch& operator=(const WorkerNoteSearch&) = delete;

    // The owner takes it one note a turn of the main loop; when no page lists it, the engine hears 0, nothing
    // is shown, and the log counts the lost note.
    void place(const EngineDesktopNote& note, EngineNotificationBus::Answer answer);
    // The page went: it lists none of the notes it was asked about.
    void pageGone(std::uint64_t page);
    // The user has the workspace in front now.
    void inFront(const std::string& workspaceID) { owners_.inFront(workspaceID); }

    std::uint64_t rounds() const { return rounds_; }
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
    void heard(const std::shared_ptr<Round>& round, std::size_t asked, WorkerNoteListing listing);
    void timeUp(const std::shared_ptr<Round>& round);
    void waitedLongest(const std::shared_ptr<Round>& round);
    // Lets the oldest notes past a round's time go while more than the bound wait.
    void limitWaiting();
    // The page has left a question unanswered for the longest wait.
    bool silentTooLong(std::uint64_t page) const;
    // Hands on the notes that can go now; a round whose notes all went ends. The number let go unseen after the
    // longest wait.
    std::size_t settle(const std::shared_ptr<Round>& round);
    // Hands the chosen notes on one a turn of the main loop, so a burst never holds the loop.
    void takeNext();

    Scheduler& scheduler_;
    const WorkerNotePages& pages_;
    WorkerNoteOwners owners_;
    std::uint64_t nextID_ = kFirstNoteID;
    std::deque<Waiting> waiting_;
    // The round being asked; then those past their time whose notes wait for a silent page.
    std::shared_ptr<Round> round_;
    std::vector<std::shared_ptr<Round>> late_;
    std::uint64_t rounds_ = 0;
    // When each question still unanswered was asked, by the page and the question's number; shared with the
    // questions, whose answers can come after the search went.
    using Unanswered = std::map<std::pair<std::uint64_t, std::uint64_t>, double>;
    std::shared_ptr<Unanswered> unanswered_ = std::make_shared<Unanswered>();
    std::uint64_t questions_ = 0;
    std::deque<Chosen> chosen_;
    TimerHandle taking_;
};

} // namespace tav
