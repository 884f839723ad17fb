#pragma once
// Unread web notifications per workspace, newest first, in memory only. Source of the sidebar badges, the
// status image's colour and the lookup when a desktop notification is clicked. Each operation that changes a
// workspace's notes announces it once.
#include "state/NotificationInfo.hpp"

#include <sigc++/signal.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tav {

class NotificationStore {
  public:
    // A page that posts fresh ids without end must not grow memory without end.
    static constexpr std::size_t kMaxNotesPerWorkspace = 500;

    // What changed in a workspace's notes: one added on top, the one at `index` removed, or all of them.
    struct NotesChange {
        enum class Kind { added, removed, cleared };
        Kind kind;
        std::size_t index = 0;
    };
    using NotesChanged = sigc::signal<void(const std::string& workspaceID, const NotesChange& change)>;
    NotesChanged& signalNotesChanged() { return notesChanged_; }

    // False when the workspace already holds a note with that id; the older note is kept unchanged. A
    // workspace already holding the most notes drops its oldest.
    bool add(const NotificationInfo& note);
    // The index the note had, or nothing when the workspace or the id is unknown.
    std::optional<std::size_t> remove(const std::string& workspaceID, std::uint64_t id);
    // Announces only when the workspace held notes.
    void removeAll(const std::string& workspaceID);
    // With `latest`, the newest note whatever the id; otherwise the note with that id.
    std::optional<NotificationInfo> note(const std::string& workspaceID, std::uint64_t id, bool latest) const;
    // Index 0 is the newest; none past the end.
    std::optional<NotificationInfo> noteAt(const std::string& workspaceID, std::size_t index) const;
    // The counts are kept as notes come and go: every badge and the status image ask for them after each note.
    int unreadCount(const std::string& workspaceID) const;
    // Read or not; 0 for an unknown workspace.
    std::size_t count(const std::string& workspaceID) const;
    int totalUnreadCount() const { return totalUnread_; }

  private:
    struct WorkspaceNotes {
        // Index 0 is the newest. May stay empty after its last note is removed.
        std::deque<NotificationInfo> notes;
        std::unordered_set<std::uint64_t> ids;
        int unread = 0;
    };
    // Takes the note at `index` out, with its id and its share of the counts.
    void erase(WorkspaceNotes& entry, std::size_t index);

    std::unordered_map<std::string, WorkspaceNotes> notesColl;
    int totalUnread_ = 0;
    NotesChanged notesChanged_;
};

} // namespace tav
