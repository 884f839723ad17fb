#pragma once
// A page as the search for a service worker's own notes sees it (WorkerNoteSearch, WorkerNoteLooks), and the
// numbered list of those pages both of them read.
#include "platform/EngineNotificationBus.hpp"
#include "web/notifications/WorkerNoteOwners.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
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

// The pages, each by the number it was added under: what was asked of a page is matched to its answer by
// number, so a page that went and a new one at its address are never taken for each other.
class WorkerNotePages {
  public:
    std::uint64_t add(WorkerNotePage& page) {
        pages_.emplace_back(++added_, &page);
        return added_;
    }
    // The number it had; none when it was not there.
    std::optional<std::uint64_t> remove(WorkerNotePage& page) {
        const auto number = numberOf(page);
        if (number) std::erase_if(pages_, [&](const auto& entry) { return entry.second == &page; });
        return number;
    }
    std::optional<std::uint64_t> numberOf(const WorkerNotePage& page) const {
        for (const auto& [number, listed] : pages_)
            if (listed == &page) return number;
        return std::nullopt;
    }
    WorkerNotePage* page(std::uint64_t number) const {
        for (const auto& [listed, page] : pages_)
            if (listed == number) return page;
        return nullptr;
    }
    // A copy: asking a page may add or remove pages.
    std::vector<std::pair<std::uint64_t, WorkerNotePage*>> all() const { return pages_; }

  private:
    std::vector<std::pair<std::uint64_t, WorkerNotePage*>> pages_;
    std::uint64_t added_ = 0;
};

} // namespace tav
