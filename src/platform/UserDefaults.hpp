#pragma once
// The program's user-defaults domain: values under fixed keys. The file form keeps one file per key;
// a data value's file holds exactly its bytes, any other value's file holds its JSON text.
#include "platform/DefaultsFailures.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Keys of settings that live beside the four stored documents.
namespace defaults_keys {
inline constexpr const char* kPadInfos = "padInfos";
inline constexpr const char* kWorkspaceInfos = "workspaceInfos";
inline constexpr const char* kGlobalPrefs = "globalPrefs";
inline constexpr const char* kIndexPagePrefs = "indexPagePrefs";
inline constexpr const char* kInitialToolTipDelay = "NSInitialToolTipDelay";
// Maker's values: empty means the feature is off. Reset keeps them.
inline constexpr const char* kServiceBaseURL = "serviceBaseURL";
inline constexpr const char* kAnalyticsAppID = "analyticsAppID";
inline constexpr const char* kCrashReportURL = "crashReportURL";
} // namespace defaults_keys

// What reading a key found. Only an absent key may be given the defaults and written over; an unreadable one
// holds the user's data all the same.
struct StoredData {
    enum class Status { absent, present, unreadable };
    Status status = Status::absent;
    std::string bytes;  // when present
    std::string reason; // when unreadable: the system's reason, or one of the two below
};

// The reasons given when something other than a file stands where a document belongs.
inline constexpr const char* kFolderInPlace = "a folder stands where the file belongs";
inline constexpr const char* kNotAFileInPlace = "something that is not a file stands where the file belongs";
inline constexpr const char* kLinkToNothingInPlace = "a link that leads to no file stands where the file belongs";
// The reason given for a document past the bound below.
inline constexpr const char* kTooLargeInPlace = "the file is far larger than any settings file";

// The most a document is read of. Far above any document the program writes (every text in them is bounded),
// it keeps a stray file of gigabytes from holding the start, and the quit, while it is read.
inline constexpr std::size_t kMaxDocumentBytes = 64 * 1024 * 1024;

class UserDefaults {
  public:
    virtual ~UserDefaults() = default;

    virtual StoredData read(std::string_view key) const = 0;
    // False when the bytes did not reach the domain.
    virtual bool setData(std::string_view key, std::string_view bytes) = 0;
    virtual void remove(std::string_view key) = 0;

    // Absent when the key holds nothing or cannot be read.
    std::optional<std::string> data(std::string_view key) const;

    // Scalars and texts, kept as their JSON text.
    std::optional<nlohmann::json> value(std::string_view key) const;
    void setValue(std::string_view key, const nlohmann::json& value);
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    // A text setting, empty when absent.
    std::string stringOrEmpty(std::string_view key) const { return string(key).value_or(std::string()); }
};

class FileUserDefaults final : public UserDefaults {
  public:
    // Every write or removal that fails is logged and, given `failures`, reported there too.
    explicit FileUserDefaults(std::string directory, DefaultsFailures* failures = nullptr);

    StoredData read(std::string_view key) const override;
    // Writes through a symbolic link to its target. A folder without the owner's write permission is left
    // read-only and refuses the write.
    bool setData(std::string_view key, std::string_view bytes) override;
    void remove(std::string_view key) override;

    // Deletes the temporary files of writes that were killed before their rename. Only at start, while no
    // write of ours is under way.
    void removeStaleTemporaries() const;

    const std::string& directory() const { return directory_; }
    DefaultsFailures* failures() const { return failures_; }
    static bool isValidKey(std::string_view key);

  private:
    std::string pathFor(std::string_view key) const;
    bool ensureDirectory() const;
    std::optional<std::string> writeTarget(const std::string& path) const;
    void failed(const std::string& what, const std::string& reason) const;

    std::string directory_;
    DefaultsFailures* failures_;
};

// In memory, for tests of the code above the seam; counts the writes of each key.
class MemoryUserDefaults final : public UserDefaults {
  public:
    StoredData read(std::string_view key) const override;
    bool setData(std::string_view key, std::string_view bytes) override;
    void remove(std::string_view key) override;

    // Faults of a failing disk: the key reads as unreadable; writes of keys that begin with the prefix fail
    // (and are not counted).
    void makeUnreadable(std::string_view key, std::string reason) { unreadable_[std::string(key)] = std::move(reason); }
    void failWritesOf(std::string prefix) { failingPrefixes_.push_back(std::move(prefix)); }

    int writeCount(std::string_view key) const;
    int totalWrites() const;
    // Starts the counts again, for a test to count only its own writes.
    void forgetWrites() { writes_.clear(); }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, int, std::less<>> writes_;
    std::map<std::string, std::string, std::less<>> unreadable_;
    std::vector<std::string> failingPrefixes_;
};

} // namespace tav
