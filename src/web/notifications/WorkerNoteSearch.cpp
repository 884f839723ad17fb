#include "web/notifications/WorkerNoteSearch.hpp"

#include "platform/RepeatedLines.hpp"

#include <algorithm>

namespace tav {

struct WorkerNoteSearch::Round {
    struct Note {
        Waiting waiting;
        bool settled = false;
    };
    struct Asked {
        std::uint64_t page;
        bool heard = false;
        WorkerNoteListing listing;
    };

    std::vector<Note> notes;
    std::vector<Asked> asked;
    TimerHandle deadline;
    bool timeUp = false;
    bool ended = false;
};

WorkerNoteSearch::WorkerNoteSearch(Scheduler& scheduler, const WorkerNotePages& pages)
    : scheduler_(scheduler),
      pages_(pages) {}

WorkerNoteSearch::~WorkerNoteSearch() {
    if (round_) round_->deadline.cancel();
    taking_.cancel();
}

std::size_t WorkerNoteSearch::waitingCount() const {
    std::size_t count = waiting_.size() + chosen_.size();
    auto unsettled = [&](const std::shared_ptr<Round>& round) {
        if (round)
            count += std::count_if(round->notes.begin(), round->notes.end(), [](const auto& n) { return !n.settled; });
    };
    unsettled(round_);
    for (const auto& round : late_)
        unsettled(round);
    return count;
}

void WorkerNoteSearch::place(const EngineDesktopNote& note, EngineNotificationBus::Answer answer) {
    waiting_.push_back({note, std::move(answer)});
    if (!round_) ask();
}

void WorkerNoteSearch::ask() {
    if (waiting_.empty()) return;
    auto round = std::make_shared<Round>();
    std::size_t bytes = 0;
    while (!waiting_.empty()) {
        const auto& next = waiting_.front();
        bytes += next.note.title.size() + next.note.body.size();
        if (!round->notes.empty() && bytes > kRoundTextBytes) break;
        round->notes.push_back({std::move(waiting_.front())});
        waiting_.pop_front();
    }
    const auto asking = pages_.all();
    for (const auto& [number, page] : asking)
        round->asked.push_back({number});
    round_ = round;
    ++rounds_;
    round->deadline = scheduler_.schedule(kAnswerSeconds, [this, weak = std::weak_ptr<Round>(round)] {
        if (const auto round = weak.lock()) timeUp(round);
    });
    std::vector<EngineDesktopNote> notes;
    notes.reserve(round->notes.size());
    for (const auto& note : round->notes)
        notes.push_back(note.waiting.note);
    for (std::size_t i = 0; i < asking.size(); ++i) {
        asking[i].second->findWorkerNotes(notes,
                                          [this, weak = std::weak_ptr<Round>(round), i](WorkerNoteListing listing) {
                                              if (const auto round = weak.lock()) heard(round, i, std::move(listing));
                                          });
    }
    settle(round);
}

void WorkerNoteSearch::heard(const std::shared_ptr<Round>& round, std::size_t asked, WorkerNoteListing listing) {
    auto& entry = round->asked[asked];
    if (round->ended || entry.heard) return;
    entry.heard = true;
    // A listing that does not answer each note lists none.
    if (listing.tags.size() != round->notes.size()) listing.tags.assign(round->notes.size(), std::nullopt);
    entry.listing = std::move(listing);
    settle(round);
}

void WorkerNoteSearch::pageGone(std::uint64_t page) {
    std::vector<std::shared_ptr<Round>> rounds = late_;
    if (round_) rounds.push_back(round_);
    for (const auto& round : rounds) {
        for (auto& asked : round->asked)
            if (asked.page == page) asked.heard = true;
        settle(round);
    }
}

void WorkerNoteSearch::timeUp(const std::shared_ptr<Round>& round) {
    if (round->ended) return;
    round->timeUp = true;
    settle(round);
    if (round->ended || round != round_) return;
    // Its other notes wait for the silent pages; the notes that came since need not.
    late_.push_back(round);
    round_.reset();
    ask();
}

namespace {

void logLost() {
    // A burst can lose many at once.
    RepeatedLines::shared().warning("Service workers' notes shown by no pad's page",
                                    "A service worker's note was shown by no pad's page");
}

} // namespace

void WorkerNoteSearch::settle(const std::shared_ptr<Round>& round) {
    if (round->ended) return;
    const bool everyPage = std::all_of(round->asked.begin(), round->asked.end(), [](const auto& a) { return a.heard; });
    // Before its time is up, a round waits for every page, whose post to the worker may make it the owner.
    if (!everyPage && !round->timeUp) return;
    bool unsettled = false;
    for (std::size_t n = 0; n < round->notes.size(); ++n) {
        auto& note = round->notes[n];
        if (note.settled) continue;
        std::vector<std::pair<std::uint64_t, std::string>> listing;
        std::vector<WorkerNoteOwners::Candidate> candidates;
        for (const auto& asked : round->asked) {
            if (asked.listing.tags.size() <= n || !asked.listing.tags[n]) continue;
            const auto* page = pages_.page(asked.page);
            if (!page) continue;
            auto candidate = page->noteWorkspace();
            if (!candidate) continue;
            if (n < asked.listing.posted.size()) candidate->lastPosted = asked.listing.posted[n];
            listing.emplace_back(asked.page, *asked.listing.tags[n]);
            candidates.push_back(std::move(*candidate));
        }
        if (const auto owner = owners_.choose(candidates)) {
            note.settled = true;
            chosen_.push_back({std::move(note.waiting), listing[*owner].first, listing[*owner].second});
        } else if (everyPage) {
            note.settled = true;
            logLost();
            if (note.waiting.answer) note.waiting.answer(0);
        } else {
            unsettled = true;
        }
    }
    if (!chosen_.empty() && !taking_.isPending()) taking_ = scheduler_.post([this] { takeNext(); });
    if (unsettled) return;
    round->ended = true;
    round->deadline.cancel();
    std::erase(late_, round);
    if (round != round_) return;
    round_.reset();
    ask();
}

void WorkerNoteSearch::takeNext() {
    if (chosen_.empty()) return;
    Chosen next = std::move(chosen_.front());
    chosen_.pop_front();
    if (!chosen_.empty()) taking_ = scheduler_.post([this] { takeNext(); });
    auto* page = pages_.page(next.page);
    if (!page) {
        logLost();
        if (next.waiting.answer) next.waiting.answer(0);
        return;
    }
    page->takeWorkerNote(next.waiting.note, next.tag, nextID_++, std::move(next.waiting.answer));
}

} // namespace tav
