/*
 * Moves each note through three stores: waiting_, then the notes of a round, then chosen_, from
 * which a task on the main loop hands it to its page. ask() forms a round and questions the pages;
 * answers, pages that go and timers all lead to settle(), which decides what it can and asks the
 * next round once the current one ends. Open questions are kept apart from the rounds, so a page
 * that hung in one round is skipped in the next.
 */
#include "web/notifications/WorkerNoteSearch.hpp"

#include "platform/Log.hpp"
#include "platform/RepeatedLines.hpp"

#include <algorithm>

namespace tav {

namespace {

void logLost();
// One line for the notes let go at once.
void logLetGo(std::size_t count);

} // namespace

// Owned through round_ or late_, while timers and answers hold it weakly: an answer that comes
// after the search is destroyed finds no round and touches nothing.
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
    // The pages still silent are taken as listing none of its notes.
    bool waitedLongest = false;
    bool ended = false;
};

WorkerNoteSearch::WorkerNoteSearch(Scheduler& scheduler, const WorkerNotePages& pages)
    : scheduler_(scheduler),
      pages_(pages) {}

WorkerNoteSearch::~WorkerNoteSearch() {
    if (round_) round_->deadline.cancel();
    for (const auto& round : late_)
        round->deadline.cancel();
    // This task captures the search itself with no weak guard, so it must not outlive it.
    taking_.cancel();
}

bool WorkerNoteSearch::silentTooLong(std::uint64_t page) const {
    // Keys sort by page, then question, and questions count from 1, so {page, 0} leads to the
    // page's oldest open question. Asked at 10 s, it makes the page silent too long from 40 s on.
    const auto first = unanswered_->lower_bound({page, 0});
    // Questions are numbered in the order they were asked.
    return first != unanswered_->end() && first->first.first == page &&
           scheduler_.now() - first->second >= kWaitSeconds;
}

std::size_t WorkerNoteSearch::waitingCount() const {
    // A settled note has moved to chosen_ or was let go, so adding just the unsettled ones of each
    // round counts no note twice.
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
    // While a round is being asked the note only queues; settle() or timeUp() asks about it later.
    if (!round_) ask();
}

void WorkerNoteSearch::ask() {
    if (waiting_.empty()) return;
    auto round = std::make_shared<Round>();
    std::size_t bytes = 0;
    while (!waiting_.empty()) {
        const auto& next = waiting_.front();
        bytes += next.note.title.size() + next.note.body.size();
        // Three notes of 400 KiB make a round of two, since 1200 KiB is over the 1024 allowed; a
        // first note of 2 MiB still goes, alone.
        if (!round->notes.empty() && bytes > kRoundTextBytes) break;
        round->notes.push_back({std::move(waiting_.front())});
        waiting_.pop_front();
    }
    auto asking = pages_.all();
    std::erase_if(asking, [this](const auto& entry) { return silentTooLong(entry.first); });
    for (const auto& [number, page] : asking)
        round->asked.push_back({number});
    // Set before the pages are asked, so a note placed during the asking queues instead of
    // starting a second round.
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
        const std::pair question{asking[i].first, ++questions_};
        // Entered before the call, so an answer given at once finds its question to erase.
        unanswered_->emplace(question, scheduler_.now());
        asking[i].second->findWorkerNotes(notes, [this, weak = std::weak_ptr<Round>(round),
                                                  open = std::weak_ptr<Unanswered>(unanswered_), i,
                                                  question](WorkerNoteListing listing) {
            // Erased even when the round is over: a late answer lets later rounds ask the page
            // again, if it left no other question open too long.
            if (const auto unanswered = open.lock()) unanswered->erase(question);
            if (const auto round = weak.lock()) heard(round, i, std::move(listing));
        });
    }
    // Needed when there was no page to ask, as no answer would then end the round; on a round
    // already ended it does nothing.
    logLetGo(settle(round));
}

void WorkerNoteSearch::heard(const std::shared_ptr<Round>& round, std::size_t asked, WorkerNoteListing listing) {
    auto& entry = round->asked[asked];
    // Ignores a second answer, and one from a page that pageGone() has already marked as heard.
    if (round->ended || entry.heard) return;
    entry.heard = true;
    // A listing that does not answer each note lists none.
    if (listing.tags.size() != round->notes.size()) listing.tags.assign(round->notes.size(), std::nullopt);
    entry.listing = std::move(listing);
    logLetGo(settle(round));
}

void WorkerNoteSearch::pageGone(std::uint64_t page) {
    // The range from {page, 0} up to {page + 1, 0} holds this page's questions and no other's.
    unanswered_->erase(unanswered_->lower_bound({page, 0}), unanswered_->lower_bound({page + 1, 0}));
    // A copy, because settle() removes ended rounds from late_ during the loop.
    std::vector<std::shared_ptr<Round>> rounds = late_;
    if (round_) rounds.push_back(round_);
    std::size_t letGo = 0;
    for (const auto& round : rounds) {
        for (auto& asked : round->asked)
            if (asked.page == page) asked.heard = true;
        letGo += settle(round);
    }
    logLetGo(letGo);
}

void WorkerNoteSearch::timeUp(const std::shared_ptr<Round>& round) {
    if (round->ended) return;
    round->timeUp = true;
    logLetGo(settle(round));
    // If settle() ended the round, it has also asked the next one.
    if (round->ended || round != round_) return;
    // Its other notes wait for the silent pages; the notes that came since need not.
    late_.push_back(round);
    round_.reset();
    // The remaining 30 - 5 = 25 s, so this timer fires 30 s after the round was asked.
    round->deadline = scheduler_.schedule(kWaitSeconds - kAnswerSeconds, [this, weak = std::weak_ptr<Round>(round)] {
        if (const auto round = weak.lock()) waitedLongest(round);
    });
    limitWaiting();
    ask();
}

void WorkerNoteSearch::waitedLongest(const std::shared_ptr<Round>& round) {
    // Frees this round whatever the clock comparison in silentTooLong() gives right now; the other
    // rounds depend on that comparison.
    round->waitedLongest = true;
    // The pages still silent in it have now left a question unanswered that long: no round waits for them.
    std::vector<std::shared_ptr<Round>> rounds = late_;
    if (round_) rounds.push_back(round_);
    std::size_t letGo = 0;
    for (const auto& waiting : rounds)
        letGo += settle(waiting);
    logLetGo(letGo);
}

void WorkerNoteSearch::limitWaiting() {
    std::size_t waiting = 0;
    for (const auto& round : late_)
        waiting += std::count_if(round->notes.begin(), round->notes.end(), [](const auto& n) { return !n.settled; });
    if (waiting <= kMaxWaitingNotes) return;
    // With 1003 notes waiting in late rounds, 3 go, from the front of late_, where the oldest
    // round stands. The round being asked is not counted.
    const std::size_t over = waiting - kMaxWaitingNotes;
    std::size_t letGo = 0;
    const auto rounds = late_;
    for (const auto& round : rounds) {
        for (auto& note : round->notes) {
            if (letGo == over) break;
            if (note.settled) continue;
            note.settled = true;
            ++letGo;
            if (note.waiting.answer) note.waiting.answer(0);
            // Frees the texts and the callback now, as the round may live on for its other notes.
            note.waiting = {};
        }
        logLetGo(settle(round));
        if (letGo == over) break;
    }
    log::warning("Stopped waiting for " + std::to_string(letGo) + " service workers' notes: more than " +
                 std::to_string(kMaxWaitingNotes) + " waited for pads' pages that did not answer");
}

namespace {

void logLost() {
    // A burst can lose many at once.
    RepeatedLines::shared().warning("Service workers' notes shown by no pad's page",
                                    "A service worker's note was shown by no pad's page");
}

void logLetGo(std::size_t count) {
    if (count)
        log::warning("Stopped waiting for " + std::to_string(count) +
                     " service workers' notes: the pads' pages asked about them did not answer within " +
                     std::to_string(int(WorkerNoteSearch::kWaitSeconds)) + " s, and no other page lists them");
}

} // namespace

// Each unsettled note gets one of four outcomes: an owner is chosen, every page denied it, only
// pages silent too long are left, or it goes on waiting. The count returned covers the third
// alone, since the second is logged here. The argument must not refer to round_ or to an element
// of late_, as both change below; callers pass copies.
std::size_t WorkerNoteSearch::settle(const std::shared_ptr<Round>& round) {
    if (round->ended) return 0;
    const bool everyPage = std::all_of(round->asked.begin(), round->asked.end(), [](const auto& a) { return a.heard; });
    const bool noneToWaitFor = std::all_of(round->asked.begin(), round->asked.end(), [&](const auto& a) {
        return a.heard || round->waitedLongest || silentTooLong(a.page);
    });
    // Before its time is up, a round waits for every page, whose post to the worker may make it the owner.
    if (!noneToWaitFor && !round->timeUp) return 0;
    bool unsettled = false;
    std::size_t letGo = 0;
    for (std::size_t n = 0; n < round->notes.size(); ++n) {
        auto& note = round->notes[n];
        if (note.settled) continue;
        std::vector<std::pair<std::uint64_t, std::string>> listing;
        std::vector<WorkerNoteOwners::Candidate> candidates;
        for (const auto& asked : round->asked) {
            // A page that has not answered has an empty tags list, which the size test skips.
            if (asked.listing.tags.size() <= n || !asked.listing.tags[n]) continue;
            const auto* page = pages_.page(asked.page);
            if (!page) continue;
            auto candidate = page->noteWorkspace();
            if (!candidate) continue;
            // heard() checks the length of tags but not of posted, which may be shorter.
            if (n < asked.listing.posted.size()) candidate->lastPosted = asked.listing.posted[n];
            // Both lists grow together, so the index of the chosen candidate also finds its page
            // and tag.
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
        } else if (noneToWaitFor) {
            // As a note no page lists: the silent pages stand for none of it.
            note.settled = true;
            ++letGo;
            if (note.waiting.answer) note.waiting.answer(0);
        } else {
            unsettled = true;
        }
    }
    // One task at a time is enough: takeNext() posts itself again while notes remain.
    if (!chosen_.empty() && !taking_.isPending()) taking_ = scheduler_.post([this] { takeNext(); });
    if (unsettled) return letGo;
    round->ended = true;
    round->deadline.cancel();
    std::erase(late_, round);
    if (round != round_) return letGo;
    round_.reset();
    // Only the end of the current round starts another; a late round ends without touching the one
    // being asked.
    ask();
    return letGo;
}

void WorkerNoteSearch::takeNext() {
    if (chosen_.empty()) return;
    Chosen next = std::move(chosen_.front());
    chosen_.pop_front();
    // Posted before the page is called, so the rest of the queue goes on whatever that call does.
    if (!chosen_.empty()) taking_ = scheduler_.post([this] { takeNext(); });
    auto* page = pages_.page(next.page);
    // The page was chosen in an earlier turn and may have gone since; the note is then lost, not
    // offered to another page.
    if (!page) {
        logLost();
        if (next.waiting.answer) next.waiting.answer(0);
        return;
    }
    page->takeWorkerNote(next.waiting.note, next.tag, nextID_++, std::move(next.waiting.answer));
}

} // namespace tav
