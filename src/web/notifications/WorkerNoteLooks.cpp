/*
 * Once told that the engine gave up, looks through the pages' lists for service workers' notes and
 * places each distinct one once. A page being added, loading or reporting a worker's post starts a
 * round: a look now unless one was just made, two delayed looks, and a fresh wait for the next
 * post. Before that signal, page events start nothing.
 */
#include "web/notifications/WorkerNoteLooks.hpp"

#include "platform/RepeatedLines.hpp"

namespace tav {

WorkerNoteLooks::WorkerNoteLooks(Scheduler& scheduler, const WorkerNotePages& pages, Place place)
    : scheduler_(scheduler),
      pages_(pages),
      place_(std::move(place)) {}

WorkerNoteLooks::~WorkerNoteLooks() {
    for (auto& [page, looks] : looks_) {
        looks.again.cancel();
        looks.lastly.cancel();
    }
}

void WorkerNoteLooks::engineGaveUp() {
    if (engineGaveUp_) return;
    engineGaveUp_ = true;
    for (const auto& [number, page] : pages_.all())
        lookAfterEvent(number);
}

void WorkerNoteLooks::pageAdded(std::uint64_t page) {
    if (engineGaveUp_) lookAfterEvent(page);
}

void WorkerNoteLooks::pageLoaded(std::uint64_t page) {
    if (engineGaveUp_) lookAfterEvent(page);
}

void WorkerNoteLooks::pageGone(std::uint64_t page) {
    // Without its entry, a late answer to this page's wait is ignored.
    awaiting_.erase(page);
    if (const auto looks = looks_.find(page); looks != looks_.end()) {
        looks->second.again.cancel();
        looks->second.lastly.cancel();
        looks_.erase(looks);
    }
}

void WorkerNoteLooks::lookAfterEvent(std::uint64_t page) {
    auto& looks = looks_[page];
    // Each event pushes both timers back, so a steady stream could postpone them endlessly; this
    // test still lets a look through. If the gap were 10 seconds and the last look at 0, events at
    // 4 and 8 would only reset the timers, and one at 12 would look at once.
    if (!looks.last || scheduler_.now() - *looks.last >= kLookAgainSeconds) look(page);
    looks.again.cancel();
    looks.again = scheduler_.schedule(kLookAgainSeconds, [this, page] { look(page); });
    looks.lastly.cancel();
    looks.lastly = scheduler_.schedule(kLookLastSeconds, [this, page] { look(page); });
    awaitPost(page);
}

void WorkerNoteLooks::look(std::uint64_t number) {
    auto* page = pages_.page(number);
    if (!page) return;
    looks_[number].last = scheduler_.now();
    page->listWorkerNotes([this, number](std::optional<std::vector<ListedWorkerNote>> notes) {
        if (notes && pages_.page(number)) found(*notes);
    });
}

void WorkerNoteLooks::awaitPost(std::uint64_t number) {
    auto* page = pages_.page(number);
    if (!page) return;
    // A newer wait replaces the page's older one: if wait 4 follows wait 3, the answer to 3 finds
    // 4 stored and is dropped.
    const std::uint64_t wait = ++awaits_;
    awaiting_[number] = wait;
    page->awaitWorkerPost([this, number, wait](bool posted) {
        const auto current = awaiting_.find(number);
        if (current == awaiting_.end() || current->second != wait) return;
        // Has to precede the next round, which stores a new wait under the same page; erasing
        // afterwards would remove that one.
        awaiting_.erase(current);
        // A document that went is followed by the next one's load, which waits again.
        if (posted) lookAfterEvent(number);
    });
}

void WorkerNoteLooks::found(const std::vector<ListedWorkerNote>& notes) {
    for (const auto& listed : notes) {
        // The zero separators keep "ab" with "c" apart from "a" with "bc". The page is not part of
        // the key, so a note listed by two pages, or in several looks, is placed once.
        if (!found_.insert(listed.note.title + '\0' + listed.note.body + '\0' + listed.tag).second) continue;
        RepeatedLines::shared().warning("Service workers' notes the engine dropped, found on their pages",
                                        "A service worker's note the engine dropped was found on its page");
        place_(listed.note);
    }
}

} // namespace tav
