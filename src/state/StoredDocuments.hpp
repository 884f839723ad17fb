#pragma once
// The stored documents as they reach the user defaults, for every store that keeps one: what the load could
// not use (kept as a copy, or left as it is for the run), the saves a slide holds back, and the reset after
// which nothing is written. Main thread only.
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"
#include "platform/UserDefaults.hpp"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tav {

class StoredDocuments {
  public:
    StoredDocuments(UserDefaults& defaults, Scheduler& scheduler);
    ~StoredDocuments();
    StoredDocuments(const StoredDocuments&) = delete;
    StoredDocuments& operator=(const StoredDocuments&) = delete;

    UserDefaults& defaults() { return defaults_; }
    const UserDefaults& defaults() const { return defaults_; }

    // ---- the load. A document that exists but cannot be read, or whose loss another would follow, is left
    // as it is for the run: its store runs on the defaults in memory and this never writes that key.
    // Forgets what an earlier load kept.
    void beginLoad() { keptCopies_.clear(); }
    // A document that cannot be read is left as it is.
    StoredData read(const char* key);
    // A document that did not read whole: what did not read is logged, the document is copied, then `sound` (what
    // could be read of it) takes its place, so the next start does not find the fault again; without a copy it
    // stays as it is.
    void readInPart(const char* key, const std::string& bytes, const std::vector<std::string>& faults,
                    const std::string& sound);
    // False when no copy could be written.
    bool keepCopy(const char* key, const std::string& series, const std::string& bytes);
    void leaveUntouched(const char* key, const std::string& why);
    bool leftUntouched(const std::string& key) const { return held_.count(key) != 0; }
    // The copies the load kept, under keys of their own, of documents it could not use as they were. In the order
    // they were made.
    struct KeptCopy {
        std::string key;
        std::string copyKey;
    };
    const std::vector<KeptCopy>& keptCopies() const { return keptCopies_; }
    // The texts of every copy of `key` kept so far, by this load or an earlier one, that is still there.
    std::vector<std::string> keptCopyTexts(const char* key) const;
    // The series the copies of documents that did not read whole are kept under ("<key>.unreadable-<time>").
    static constexpr const char* kUnreadableSeries = "unreadable";
    // Copies of unreadable documents kept per key.
    static constexpr std::size_t kMaxUnreadableCopies = 3;

    // ---- writes. Nothing reaches a key left as it is, nor anything after the reset.
    void write(const char* key, const std::string& bytes);
    // Set by the reset; holds until the process ends.
    bool blockUntilRelaunch() const { return blockUntilRelaunch_; }

    // ---- holding saves: a document saved while a hold lives is written once the last hold ends (a slide must
    // not wait on the disk), or once it has waited `kMaxSaveHoldSeconds` (a slide on a busy start can take
    // seconds to end, and a kill then would lose what the user did); whatever is still held is written when
    // this goes.
    class SaveHold {
      public:
        SaveHold() = default;
        SaveHold(SaveHold&& other) noexcept
            : documents_(std::exchange(other.documents_, nullptr)),
              alive_(other.alive_) {}
        SaveHold& operator=(SaveHold&& other) noexcept;
        ~SaveHold() { release(); }
        void release();

      private:
        friend class StoredDocuments;
        SaveHold(StoredDocuments* documents, LifeToken::Watch alive)
            : documents_(documents),
              alive_(std::move(alive)) {}
        // Null once released or moved from.
        StoredDocuments* documents_ = nullptr;
        LifeToken::Watch alive_;
    };
    [[nodiscard]] SaveHold holdSaves();
    static constexpr double kMaxSaveHoldSeconds = 1.0;
    // Writes what the holds kept back now, holds or not: for a change another program waits to see stored.
    void writeHeld();

    // ---- reset: removes the four stored documents, and nothing else; nothing is written after it
    void resetStoredDocuments();

  private:
    void endHold();
    std::vector<std::string> copyIndex(const std::string& indexKey) const;

    UserDefaults& defaults_;
    Scheduler& scheduler_;
    bool blockUntilRelaunch_ = false;
    std::set<std::string> held_;
    std::vector<KeptCopy> keptCopies_;
    int saveHolds_ = 0;
    std::vector<std::pair<std::string, std::string>> heldWrites_; // key, bytes; one entry per key
    LifeToken alive_;
    TimerHandle heldFlush_;
};

} // namespace tav
