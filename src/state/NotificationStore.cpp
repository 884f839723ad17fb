/*
 * Keeps notes per workspace together with a set of their ids and running unread counts. The deque,
 * the id set, the workspace count and totalUnread_ must change together, so single removals go
 * through erase(). Signals are emitted after the change is complete, so handlers see the new
 * state.
 */
#include "state/NotificationStore.hpp"

#include <algorithm>

namespace tav {

// The index must lie within the deque. The id and read flag are taken from the note before it is
// erased, since that invalidates the iterator.
void NotificationStore::erase(WorkspaceNotes& entry, std::size_t index) {
    const auto at = entry.notes.begin() + static_cast<std::ptrdiff_t>(index);
    entry.ids.erase(at->id);
    if (!at->read) {
        --entry.unread;
        --totalUnread_;
    }
    entry.notes.erase(at);
}

bool NotificationStore::add(const NotificationInfo& note) {
    // The entry exists from here on, even when the note is refused.
    auto& entry = notesColl[note.workspaceID];
    // The set answers the duplicate question without a scan, and leaves the counts and the order
    // alone when the id is known.
    if (!entry.ids.insert(note.id).second) return false;
    entry.notes.push_front(note);
    if (!note.read) {
        ++entry.unread;
        ++totalUnread_;
    }
    // With 500 notes held, the new one makes 501 and index 500, the oldest, goes. Its id leaves
    // the set too, so that id can be added again.
    if (entry.notes.size() > kMaxNotesPerWorkspace) erase(entry, entry.notes.size() - 1);
    notesChanged_.emit(note.workspaceID, {NotesChange::Kind::added});
    return true;
}

std::optional<std::size_t> NotificationStore::remove(const std::string& workspaceID, std::uint64_t id) {
    const auto entry = notesColl.find(workspaceID);
    if (entry == notesColl.end() || !entry->second.ids.count(id)) return std::nullopt;
    const auto& notes = entry->second.notes;
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const NotificationInfo& n) { return n.id == id; });
    // Taken before the erase, so it is the old position: with ids 9, 7, 4, removing 7 gives 1, and
    // 4 then moves to index 1.
    const auto index = static_cast<std::size_t>(found - notes.begin());
    erase(entry->second, index);
    notesChanged_.emit(workspaceID, {NotesChange::Kind::removed, index});
    return index;
}

void NotificationStore::removeAll(const std::string& workspaceID) {
    const auto entry = notesColl.find(workspaceID);
    if (entry == notesColl.end()) return;
    // Read before the entry is erased; an entry can exist without notes, and clearing that one
    // stays silent.
    const bool held = !entry->second.notes.empty();
    // The whole entry goes without erase(), so its unread share is subtracted here in one step.
    totalUnread_ -= entry->second.unread;
    notesColl.erase(entry);
    if (held) notesChanged_.emit(workspaceID, {NotesChange::Kind::cleared});
}

std::optional<NotificationInfo> NotificationStore::note(const std::string& workspaceID, std::uint64_t id,
                                                        bool latest) const {
    const auto entry = notesColl.find(workspaceID);
    if (entry == notesColl.end()) return std::nullopt;
    const auto& notes = entry->second.notes;
    if (latest) {
        if (notes.empty()) return std::nullopt;
        return notes.front();
    }
    if (!entry->second.ids.count(id)) return std::nullopt;
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const NotificationInfo& n) { return n.id == id; });
    // The id set and the deque hold the same ids, so after the check above the search cannot reach
    // the end.
    return *found;
}

std::optional<NotificationInfo> NotificationStore::noteAt(const std::string& workspaceID, std::size_t index) const {
    const auto entry = notesColl.find(workspaceID);
    // The bound is checked first because operator[] on a deque does not check it.
    if (entry == notesColl.end() || index >= entry->second.notes.size()) return std::nullopt;
    return entry->second.notes[index];
}

int NotificationStore::unreadCount(const std::string& workspaceID) const {
    const auto entry = notesColl.find(workspaceID);
    return entry == notesColl.end() ? 0 : entry->second.unread;
}

std::size_t NotificationStore::count(const std::string& workspaceID) const {
    const auto entry = notesColl.find(workspaceID);
    return entry == notesColl.end() ? 0 : entry->second.notes.size();
}

} // namespace tav
