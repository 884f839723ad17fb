#pragma once
// Which workspace a note that a service worker showed by itself belongs to, when the pages of several list it
// (workspaces that share a site's store share its workers): the one whose page last posted a message to the
// worker, as a chat page does with each message it sends; failing that, one that shows notes on the desktop,
// the one the user had in front last; only when none shows notes, one that counts them on its badge. So a
// note is never dropped while a workspace that could own it shows notes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class WorkerNoteOwners {
  public:
    struct Candidate {
        std::string workspaceID;
        // Notes reach the desktop, not only the badge.
        bool showsNotes = false;
        // When its page last posted a message to the worker that showed the note, in milliseconds since 1970;
        // none when it never did.
        std::optional<double> lastPosted;
    };

    // The user has the workspace in front now.
    void inFront(const std::string& workspaceID);

    // The index of the candidate that owns the note; of equals, the first. None only without candidates.
    std::optional<std::size_t> choose(const std::vector<Candidate>& candidates) const;

  private:
    // When each workspace was last in front, by a count that only grows; 0 for never.
    std::uint64_t lastInFront(const std::string& workspaceID) const;

    std::map<std::string, std::uint64_t> inFront_;
    std::uint64_t fronts_ = 0;
};

} // namespace tav
