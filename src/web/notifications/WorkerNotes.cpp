#include "web/notifications/WorkerNotes.hpp"

#include "platform/Log.hpp"

#include <algorithm>

namespace tav {

struct WorkerNotes::Search {
    enum class Heard { waiting, listed, notListed };
    struct Asked {
        std::uint64_t page;
        Heard heard = Heard::waiting;
        std::string tag;
    };

    EngineDesktopNote note;
    EngineNotificationBus::Answer answer;
    std::vector<Asked> asked;
    TimerHandle deadline;
};

WorkerNotes::WorkerNotes(Scheduler& scheduler) : scheduler_(scheduler) {}

WorkerNotes::~WorkerNotes() {
    for (const auto& search : searches_)
        search->deadline.cancel();
}

void WorkerNotes::add(WorkerNotePage& page) { pages_.emplace_back(++added_, &page); }

void WorkerNotes::remove(WorkerNotePage& page) {
    const auto found =
        std::find_if(pages_.begin(), pages_.end(), [&](const auto& entry) { return entry.second == &page; });
    if (found == pages_.end()) return;
    const std::uint64_t number = found->first;
    pages_.erase(found);
    // Copied: a search that ends leaves the list.
    for (const auto& search : std::vector<std::shared_ptr<Search>>(searches_.begin(), searches_.end())) {
        for (auto& asked : search->asked)
            if (asked.page == number && asked.heard == Search::Heard::waiting) asked.heard = Search::Heard::notListed;
        answered(search);
    }
}

void WorkerNotes::place(const EngineDesktopNote& note, EngineNotificationBus::Answer answer) {
    auto search = std::make_shared<Search>();
    search->note = note;
    search->answer = std::move(answer);
    for (const auto& [number, page] : pages_)
        search->asked.push_back({number});
    searches_.push_back(search);
    search->deadline = scheduler_.schedule(kAnswerSeconds, [this, weak = std::weak_ptr<Search>(search)] {
        if (const auto search = weak.lock()) finish(search, true);
    });
    // Copied: a page may answer at once, and an answer may end the search.
    const auto asking = pages_;
    for (std::size_t i = 0; i < asking.size(); ++i) {
        asking[i].second->findWorkerNote(
            note, [this, weak = std::weak_ptr<Search>(search), i](std::optional<std::string> tag) {
                const auto search = weak.lock();
                if (!search || search->asked[i].heard != Search::Heard::waiting) return;
                search->asked[i].heard = tag ? Search::Heard::listed : Search::Heard::notListed;
                search->asked[i].tag = tag.value_or("");
                answered(search);
            });
    }
    answered(search);
}

void WorkerNotes::answered(const std::shared_ptr<Search>& search) {
    for (const auto& asked : search->asked) {
        if (asked.heard == Search::Heard::waiting) return;
        if (asked.heard == Search::Heard::listed) break;
    }
    finish(search, false);
}

void WorkerNotes::finish(const std::shared_ptr<Search>& search, bool timedOut) {
    const auto entry = std::find(searches_.begin(), searches_.end(), search);
    if (entry == searches_.end()) return;
    searches_.erase(entry);
    search->deadline.cancel();
    for (const auto& asked : search->asked) {
        if (asked.heard != Search::Heard::listed) continue;
        const auto page = std::find_if(pages_.begin(), pages_.end(),
                                       [&](const auto& candidate) { return candidate.first == asked.page; });
        if (page == pages_.end()) continue;
        page->second->takeWorkerNote(search->note, asked.tag, nextID_++, std::move(search->answer));
        return;
    }
    log::info(std::string("A service worker's note was shown by no pad's page") +
              (timedOut ? " (not every page answered)" : ""));
    if (search->answer) search->answer(0);
}

} // namespace tav
