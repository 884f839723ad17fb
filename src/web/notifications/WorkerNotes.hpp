#pragma once
// The notes a page's service worker shows by itself reach the program with nothing but their texts: no page,
// no origin, no tag (EngineNotificationBus). The pages that could own the worker are asked whether their
// worker registrations list such a note; the page that does takes it as its own, as it takes the page's other
// notes (a window a page opened hands it on to its opener's pad).
#include "platform/EngineNotificationBus.hpp"
#include "platform/Scheduler.hpp"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// One page as the search sees it.
class WorkerNotePage {
  public:
    // The tag of a note the page's worker registrations list with the note's texts, or nothing; `listed` runs
    // once, unless the page goes first.
    virtual void findWorkerNote(const EngineDesktopNote& note,
                                std::function<void(std::optional<std::string> tag)> listed) = 0;
    // The page takes the note as its own, under the id given.
    virtual void takeWorkerNote(const EngineDesktopNote& note, const std::string& tag, std::uint64_t id,
                                EngineNotificationBus::Answer answer) = 0;

  protected:
    ~WorkerNotePage() = default;
};

class WorkerNotes {
  public:
    // A page that has not answered in this time counts as not listing the note.
    static constexpr double kAnswerSeconds = 5;
    // The ids the program gives these notes, apart from the engine's own for page notes.
    static constexpr std::uint64_t kFirstNoteID = std::uint64_t(1) << 62;

    explicit WorkerNotes(Scheduler& scheduler);
    ~WorkerNotes();
    WorkerNotes(const WorkerNotes&) = delete;
    WorkerNotes& operator=(const WorkerNotes&) = delete;

    // Pages are asked in the order they were added.
    void add(WorkerNotePage& page);
    // Counts as not listing the notes it was asked about.
    void remove(WorkerNotePage& page);

    // The first page, in that order, whose worker lists the note takes it once every page before it answered;
    // when none does, the engine hears 0 and nothing is shown.
    void place(const EngineDesktopNote& note, EngineNotificationBus::Answer answer);

  private:
    struct Search;
    void answered(const std::shared_ptr<Search>& search);
    void finish(const std::shared_ptr<Search>& search, bool timedOut);

    Scheduler& scheduler_;
    // Each page with the number it was added under; a search remembers the numbers it asked.
    std::vector<std::pair<std::uint64_t, WorkerNotePage*>> pages_;
    std::uint64_t added_ = 0;
    std::uint64_t nextID_ = kFirstNoteID;
    std::list<std::shared_ptr<Search>> searches_;
};

} // namespace tav
