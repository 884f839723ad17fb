/*
 * Stands between the state in memory and the stored defaults. Loading goes through read, and a
 * document with faults through readInPart, which stores a copy of the original bytes before the
 * readable part may replace it. Writes pass through write, which drops them for keys left
 * untouched or after a reset, and queues them while a SaveHold is open. The queue is written when
 * the last hold ends, when its timer fires or on destruction.
 */
#include "state/StoredDocuments.hpp"

#include "platform/BoundedJson.hpp"
#include "platform/GOwned.hpp"
#include "platform/Log.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace tav {

namespace keys = defaults_keys;

namespace {

// Exact to the second only, so copies made within one second share a stamp; keepCopy tells them
// apart with a counter.
std::string utcStamp() {
    const GDateTimeBox now(g_date_time_new_now_utc());
    const GChars text(g_date_time_format(now.get(), "%Y%m%dT%H%M%SZ"));
    return text ? text.get() : "unknown";
}

} // namespace

StoredDocuments::StoredDocuments(UserDefaults& defaults, Scheduler& scheduler)
    : defaults_(defaults),
      scheduler_(scheduler) {}

StoredDocuments::~StoredDocuments() {
    // The order matters. Ending alive_ keeps holds that outlive this object from calling into it,
    // and a count of zero lets endHold go straight to writing what is still queued.
    heldFlush_.cancel();
    alive_.end();
    saveHolds_ = 0;
    endHold();
}

// ---- load

StoredData StoredDocuments::read(const char* key) {
    StoredData data = defaults_.read(key);
    if (data.status == StoredData::Status::unreadable) leaveUntouched(key, "cannot be read (" + data.reason + ")");
    return data;
}

void StoredDocuments::readInPart(const char* key, const std::string& bytes, const std::vector<std::string>& faults,
                                 const std::string& sound) {
    // A few are enough to find the place; a document cut short can fault on every record after the cut.
    constexpr std::size_t kFaultsLogged = 5;
    // Eight faults give the first five, joined by "; ", and then "; and 3 more".
    std::string said;
    for (std::size_t i = 0; i < faults.size() && i < kFaultsLogged; ++i)
        said += (i ? "; " : "") + faults[i];
    if (faults.size() > kFaultsLogged) said += "; and " + std::to_string(faults.size() - kFaultsLogged) + " more";
    log::warning(std::string("The stored \"") + key + "\" did not read whole: " + said);
    // Without a copy the key is blocked instead, since writing the sound part would destroy the
    // only original.
    if (!keepCopy(key, kUnreadableSeries, bytes))
        return leaveUntouched(key, "cannot be decoded and no copy of it was kept");
    write(key, sound);
}

bool StoredDocuments::keepCopy(const char* key, const std::string& series, const std::string& bytes) {
    // The index of copies lives beside them; the same bytes found again at the next launch are not copied
    // again, and the oldest copies go beyond the cap.
    const std::string indexKey = std::string(key) + "." + series;
    std::vector<std::string> copies = copyIndex(indexKey);
    // Compared with the newest copy only. If that copy is gone, nothing matches and a new one is
    // made.
    if (!copies.empty() && defaults_.data(copies.back()) == bytes) {
        keptCopies_.push_back({key, copies.back()});
        return true;
    }
    const std::string stamped = indexKey + "-" + utcStamp();
    std::string copyKey = stamped;
    // With stamp T a taken name K.S-T becomes K.S-T-1, then K.S-T-2, so an indexed copy is not
    // overwritten.
    for (int n = 1; std::find(copies.begin(), copies.end(), copyKey) != copies.end(); ++n)
        copyKey = stamped + "-" + std::to_string(n);
    if (!defaults_.setData(copyKey, bytes)) {
        log::warning(std::string("No copy of the stored \"") + key + "\" could be written as \"" + copyKey + "\"");
        return false;
    }
    copies.push_back(copyKey);
    keptCopies_.push_back({key, copyKey});
    // New names are added at the back, so the front is the oldest.
    while (copies.size() > kMaxUnreadableCopies) {
        defaults_.remove(copies.front());
        copies.erase(copies.begin());
    }
    // The copy is safe even when its index cannot be written; it is only left out of the cap.
    defaults_.setData(indexKey, nlohmann::json(copies).dump());
    log::warning(std::string("The stored \"") + key + "\" is kept as \"" + copyKey + "\"");
    return true;
}

// An index that is missing or not an array counts as empty, and entries that are not text are
// skipped.
std::vector<std::string> StoredDocuments::copyIndex(const std::string& indexKey) const {
    std::vector<std::string> copies;
    if (auto index = defaults_.data(indexKey)) {
        auto parsed = bounded_json::parse(*index);
        if (parsed.is_array())
            for (const auto& e : parsed)
                if (e.is_string()) copies.push_back(e.get<std::string>());
    }
    return copies;
}

std::vector<std::string> StoredDocuments::keptCopyTexts(const char* key) const {
    std::vector<std::string> texts;
    for (const std::string& copyKey : copyIndex(std::string(key) + "." + kUnreadableSeries))
        if (auto text = defaults_.data(copyKey)) texts.push_back(std::move(*text));
    return texts;
}

void StoredDocuments::leaveUntouched(const char* key, const std::string& why) {
    // The insert succeeds once per key, so the warning is logged once; from then on write ignores
    // the key.
    if (!held_.insert(key).second) return;
    log::warning(std::string("The stored \"") + key + "\" " + why +
                 "; it is left as it is and this run uses the defaults without saving them");
}

// ---- writes

void StoredDocuments::write(const char* key, const std::string& bytes) {
    if (blockUntilRelaunch_ || held_.count(key)) return;
    if (saveHolds_ > 0) {
        // One entry per key, the latest bytes winning in the earlier place: writes A1, B1, A2
        // leave A2, B1.
        auto it = std::find_if(heldWrites_.begin(), heldWrites_.end(), [&](const auto& w) { return w.first == key; });
        if (it != heldWrites_.end())
            it->second = bytes;
        else
            heldWrites_.emplace_back(key, bytes);
        // Started by the first queued write and not pushed back by later ones, so a long hold
        // cannot delay a save beyond the limit.
        if (!heldFlush_.isPending()) {
            heldFlush_ = scheduler_.schedule(kMaxSaveHoldSeconds, [this, alive = alive_.watch()] {
                if (!alive.ended()) writeHeld();
            });
        }
        return;
    }
    defaults_.setData(key, bytes);
}

void StoredDocuments::writeHeld() {
    heldFlush_.cancel();
    // Emptied before the first setData, so a write arriving meanwhile queues afresh instead of
    // changing the list being walked.
    auto writes = std::move(heldWrites_);
    heldWrites_.clear();
    for (const auto& [key, bytes] : writes)
        if (!blockUntilRelaunch_) defaults_.setData(key, bytes);
}

StoredDocuments::SaveHold StoredDocuments::holdSaves() {
    ++saveHolds_;
    return SaveHold(this, alive_.watch());
}

void StoredDocuments::endHold() {
    // Holds nest: with two open, the first to end takes the count to 1 and returns, the second
    // takes it to 0 and writes.
    if (saveHolds_ > 0 && --saveHolds_ > 0) return;
    writeHeld();
}

StoredDocuments::SaveHold& StoredDocuments::SaveHold::operator=(SaveHold&& other) noexcept {
    if (this != &other) {
        // The new hold is taken before the old one ends, so nothing is written in between.
        StoredDocuments* previous = std::exchange(documents_, std::exchange(other.documents_, nullptr));
        // The earlier hold may belong to another StoredDocuments, so its own watch decides whether
        // that one may still be called.
        const LifeToken::Watch previousAlive = std::exchange(alive_, other.alive_);
        if (previous && !previousAlive.ended()) previous->endHold();
    }
    return *this;
}

void StoredDocuments::SaveHold::release() {
    // Clearing the pointer makes a second release do nothing, so each hold lowers the count once.
    StoredDocuments* documents = std::exchange(documents_, nullptr);
    if (documents && !alive_.ended()) documents->endHold();
}

// ---- reset

void StoredDocuments::resetStoredDocuments() {
    // From here on nothing in memory may be written back over the removal.
    blockUntilRelaunch_ = true;
    // A flush timer still pending then finds an empty queue.
    heldWrites_.clear();
    for (const char* key : {keys::kIndexPagePrefs, keys::kGlobalPrefs, keys::kWorkspaceInfos, keys::kPadInfos})
        defaults_.remove(key);
}

} // namespace tav
