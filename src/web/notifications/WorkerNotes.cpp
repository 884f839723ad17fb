/*
 * Keeps one list of pages for the search and the looks, which both know a page by its number.
 */
#include "web/notifications/WorkerNotes.hpp"

namespace tav {

WorkerNotes::WorkerNotes(Scheduler& scheduler)
    : search_(scheduler, pages_),
      looks_(scheduler, pages_, [this](const EngineDesktopNote& note) { search_.place(note, nullptr); }) {}

void WorkerNotes::add(WorkerNotePage& page) { looks_.pageAdded(pages_.add(page)); }

void WorkerNotes::remove(WorkerNotePage& page) {
    const auto number = pages_.remove(page);
    if (!number) return;
    // The page has already left the list, so a round started by search_.pageGone() does not ask
    // it.
    looks_.pageGone(*number);
    search_.pageGone(*number);
}

void WorkerNotes::pageLoaded(WorkerNotePage& page) {
    if (const auto number = pages_.numberOf(page)) looks_.pageLoaded(*number);
}

} // namespace tav
