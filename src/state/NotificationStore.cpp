#include "state/NotificationStore.hpp"

#include <algorithm>

namespace tav {

bool NotificationStore::add(const NotificationInfo& note) {
    // The entry exists from here on, even when the note is refused.
    auto& notes = notesColl[note.workspaceID];
    const bool duplicate =
        std::any_of(notes.begin(), notes.end(), [&](const NotificationInfo& held) { return held.id == note.id; });
    if (duplicate) return false;
    notes.insert(notes.begin(), note);
    if (notes.size() > kMaxNotesPerWorkspace) notes.resize(kMaxNotesPerWorkspace);
    notesChanged_.emit(note.workspaceID, {NotesChange::Kind::added});
    return true;
}

std::optional<std::size_t> NotificationStore::remove(const std::string& workspaceID, std::uint64_t id) {
    const auto entry = notesColl.find(workspaceID);
    if (entry == notesColl.end()) return std::nullopt;
    auto& notes = entry->second;
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const NotificationInfo& n) { return n.id == id; });
    if (found == notes.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(found - notes.begin());
    notes.erase(found);
    notesChanged_.emit(workspaceID, {NotesChange::Kind::removed, index});
    return index;
}

void NotificationStore::removeAll(const std::string& workspaceID) {
    const auto entry = notesColl.find(workspaceID);
    if (entry == notesColl.end()) return;
    const bool held = !entry->second.empty();
    notesColl.erase(entry);
    if (held) notesChanged_.emit(workspaceID, {NotesChange::Kind::cleared});
}

std::optional<NotificationInfo> NotificationStore::note(const std::string& workspaceID, std::uint64_t id,
                                                        bool latest) const {
    const auto entry = notesColl.find(workspaceID);
    if (entry == notesColl.end()) return std::nullopt;
    const auto& notes = entry->second;
    if (latest) {
        if (notes.empty()) return std::nullopt;
        return notes.front();
    }
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const NotificationInfo& n) { return n.id == id; });
    if (found == notes.end()) return std::nullopt;
    return *found;
}

int NotificationStore::unreadIn(const std::vector<NotificationInfo>& notes) {
    return static_cast<int>(
        std::count_if(notes.begin(), notes.end(), [](const NotificationInfo& n) { return !n.read; }));
}

std::optional<NotificationInfo> NotificationStore::noteAt(const std::string& workspaceID, std::size_t index) const {
    const auto entry = notesColl.find(workspaceID);
    if (entry == notesColl.end() || index >= entry->second.size()) return std::nullopt;
    return entry->second[index];
}

int NotificationStore::unreadCount(const std::string& workspaceID) const {
    const auto entry = notesColl.find(workspaceID);
    return entry == notesColl.end() ? 0 : unreadIn(entry->second);
}

std::size_t NotificationStore::count(const std::string& workspaceID) const {
    const auto entry = notesColl.find(workspaceID);
    return entry == notesColl.end() ? 0 : entry->second.size();
}

int NotificationStore::totalUnreadCount() const {
    int total = 0;
    for (const auto& [workspace, notes] : notesColl)
        total += unreadIn(notes);
    return total;
}

} // namespace tav
