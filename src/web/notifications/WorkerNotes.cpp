#include "web/notifications/WorkerNotes.hpp"

#include "platform/RepeatedLines.hpp"

#include <algorithm>

namespace tav {

struct WorkerNotes::Round {
    struct Asked {
        std::uint64_t page;
        bool heard = false;
        WorkerNoteListing listing;
    };

    std::vector<Waiting> notes;
    std::vector<Asked> asked;
    TimerHandle deadline;
};

WorkerNotes::WorkerNotes(Scheduler& scheduler) : scheduler_(scheduler) {}

WorkerNotes::~WorkerNotes() {
    if (round_) round_->deadline.cancel();
    taking_.cancel();
    for (auto& [page, looks] : looks_) {
        looks.again.cancel();
        looks.lastly.cancel();
    }
}

void WorkerNotes::add(WorkerNotePage& page) {
    pages_.emplace_back(++added_, &page);
    if (engineGaveUp_) lookAfterEvent(added_);
}

void WorkerNotes::remove(WorkerNotePage& page) {
    const auto found =
        std::find_if(pages_.begin(), pages_.end(), [&](const auto& entry) { return entry.second == &page; });
    if (found == pages_.end()) return;
    const std::uint64_t number = found->first;
    pages_.erase(found);
    awaiting_.erase(number);
    if (const auto looks = looks_.find(number); looks != looks_.end()) {
        looks->second.again.cancel();
        looks->second.lastly.cancel();
        looks_.erase(looks);
    }
    if (const auto round = round_) {
        for (auto& asked : round->asked)
            if (asked.page == number) asked.heard = true;
        answered(round);
    }
}

std::size_t WorkerNotes::waitingCount() const {
    return waiting_.size() + (round_ ? round_->notes.size() : 0) + chosen_.size();
}

void WorkerNotes::place(const EngineDesktopNote& note, EngineNotificationBus::Answer answer) {
    waiting_.push_back({note, std::move(answer)});
    if (!round_) ask();
}

void WorkerNotes::ask() {
    if (waiting_.empty()) return;
    auto round = std::make_shared<Round>();
    std::size_t bytes = 0;
    while (!waiting_.empty()) {
        const auto& next = waiting_.front();
        bytes += next.note.title.size() + next.note.body.size();
        if (!round->notes.empty() && bytes > kRoundTextBytes) break;
        round->notes.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
    for (const auto& [number, page] : pages_)
        round->asked.push_back({number});
    round_ = round;
    ++rounds_;
    round->deadline = scheduler_.schedule(kAnswerSeconds, [this, weak = std::weak_ptr<Round>(round)] {
        if (const auto round = weak.lock()) finish(round, true);
    });
    std::vector<EngineDesktopNote> notes;
    notes.reserve(round->notes.size());
    for (const auto& waiting : round->notes)
        notes.push_back(waiting.note);
    // Copied: a page may answer at once, and an answer may end the round.
    const auto asking = pages_;
    for (std::size_t i = 0; i < asking.size(); ++i) {
        asking[i].second->findWorkerNotes(notes,
                                          [this, weak = std::weak_ptr<Round>(round), i](WorkerNoteListing listing) {
                                              const auto round = weak.lock();
                                              if (!round || round != round_ || round->asked[i].heard) return;
                                              round->asked[i].heard = true;
                                              // A listing that does not answer each note lists none.
                                              if (listing.tags.size() != round->notes.size())
                                                  listing.tags.assign(round->notes.size(), std::nullopt);
                                              round->asked[i].listing = std::move(listing);
                                              answered(round);
                                          });
    }
    answered(round);
}

void WorkerNotes::answered(const std::shared_ptr<Round>& round) {
    for (const auto& asked : round->asked)
        if (!asked.heard) return;
    finish(round, false);
}

namespace {

void logLost(bool timedOut) {
    // A burst can lose many at once.
    RepeatedLines::shared().warning("Service workers' notes shown by no pad's page",
                                    std::string("A service worker's note was shown by no pad's page") +
                                        (timedOut ? " (not every page answered)" : ""));
}

} // namespace

void WorkerNotes::finish(const std::shared_ptr<Round>& round, bool timedOut) {
    if (round != round_) return;
    round_.reset();
    round->deadline.cancel();
    for (std::size_t n = 0; n < round->notes.size(); ++n) {
        auto& waiting = round->notes[n];
        std::vector<std::pair<std::uint64_t, std::string>> listing;
        std::vector<WorkerNoteOwners::Candidate> candidates;
        for (const auto& asked : round->asked) {
            if (asked.listing.tags.size() <= n || !asked.listing.tags[n]) continue;
            const auto page = std::find_if(pages_.begin(), pages_.end(),
                                           [&](const auto& candidate) { return candidate.first == asked.page; });
            if (page == pages_.end()) continue;
            auto candidate = page->second->noteWorkspace();
            if (!candidate) continue;
            if (n < asked.listing.posted.size()) candidate->lastPosted = asked.listing.posted[n];
            listing.emplace_back(asked.page, *asked.listing.tags[n]);
            candidates.push_back(std::move(*candidate));
        }
        if (const auto owner = owners_.choose(candidates)) {
            chosen_.push_back({std::move(waiting), listing[*owner].first, listing[*owner].second});
            continue;
        }
        logLost(timedOut);
        if (waiting.answer) waiting.answer(0);
    }
    if (!chosen_.empty() && !taking_.isPending()) taking_ = scheduler_.post([this] { takeNext(); });
    ask();
}

void WorkerNotes::takeNext() {
    if (chosen_.empty()) return;
    Chosen next = std::move(chosen_.front());
    chosen_.pop_front();
    if (!chosen_.empty()) taking_ = scheduler_.post([this] { takeNext(); });
    const auto page =
        std::find_if(pages_.begin(), pages_.end(), [&](const auto& candidate) { return candidate.first == next.page; });
    if (page == pages_.end()) {
        logLost(false);
        if (next.waiting.answer) next.waiting.answer(0);
        return;
    }
    page->second->takeWorkerNote(next.waiting.note, next.tag, nextID_++, std::move(next.waiting.answer));
}

void WorkerNotes::engineGaveUp() {
    if (engineGaveUp_) return;
    engineGaveUp_ = true;
    std::vector<std::uint64_t> numbers;
    for (const auto& [number, page] : pages_)
        numbers.push_back(number);
    for (const auto number : numbers)
        lookAfterEvent(number);
}

void WorkerNotes::pageLoaded(WorkerNotePage& page) {
    if (!engineGaveUp_) return;
    const auto found =
        std::find_if(pages_.begin(), pages_.end(), [&](const auto& entry) { return entry.second == &page; });
    if (found != pages_.end()) lookAfterEvent(found->first);
}

WorkerNotePage* WorkerNotes::pageNumbered(std::uint64_t number) const {
    const auto page =
        std::find_if(pages_.begin(), pages_.end(), [&](const auto& entry) { return entry.first == number; });
    return page == pages_.end() ? nullptr : page->second;
}

void WorkerNotes::lookAfterEvent(std::uint64_t page) {
    auto& looks = looks_[page];
    if (!looks.last || scheduler_.now() - *looks.last >= kLookAgainSeconds) look(page);
    looks.again.cancel();
    looks.again = scheduler_.schedule(kLookAgainSeconds, [this, page] { look(page); });
    looks.lastly.cancel();
    looks.lastly = scheduler_.schedule(kLookLastSeconds, [this, page] { look(page); });
    awaitPost(page);
}

void WorkerNotes::look(std::uint64_t number) {
    auto* page = pageNumbered(number);
    if (!page) return;
    looks_[number].last = scheduler_.now();
    page->listWorkerNotes([this, number](std::optional<std::vector<ListedWorkerNote>> notes) {
        if (notes && pageNumbered(number)) found(*notes);
    });
}

void WorkerNotes::awaitPost(std::uint64_t number) {
    auto* page = pageNumbered(number);
    if (!page) return;
    const std::uint64_t wait = ++awaits_;
    awaiting_[number] = wait;
    page->awaitWorkerPost([this, number, wait](bool posted) {
        const auto current = awaiting_.find(number);
        if (current == awaiting_.end() || current->second != wait) return;
        awaiting_.erase(current);
        // A document that went is followed by the next one's load, which waits again.
        if (posted) lookAfterEvent(number);
    });
}

void WorkerNotes::found(const std::vector<ListedWorkerNote>& notes) {
    for (const auto& listed : notes) {
        if (!found_.insert(listed.note.title + '\0' + listed.note.body + '\0' + listed.tag).second) continue;
        RepeatedLines::shared().warning("Service workers' notes the engine dropped, found on their pages",
                                        "A service worker's note the engine dropped was found on its page");
        place(listed.note, nullptr);
    }
}

} // namespace tav
