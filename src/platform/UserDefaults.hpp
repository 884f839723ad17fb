#pragma once
// The program's user-defaults domain: values under fixed keys. The file form keeps one file per key;
// a data value's file holds exactly its bytes, any other value's file holds its JSON text.
#include "platform/DefaultsWriteFailures.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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

class UserDefaults {
  public:
    virtual ~UserDefaults() = default;

    // Absent when the key holds nothing or cannot be read.
    virtual std::optional<std::string> data(std::string_view key) const = 0;
    virtual void setData(std::string_view key, std::string_view bytes) = 0;
    virtual void remove(std::string_view key) = 0;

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
    explicit FileUserDefaults(std::string directory, DefaultsWriteFailures* failures = nullptr);

    std::optional<std::string> data(std::string_view key) const override;
    void setData(std::string_view key, std::string_view bytes) override;
    void remove(std::string_view key) override;

    const std::string& directory() const { return directory_; }
    DefaultsWriteFailures* failures() const { return failures_; }
    static bool isValidKey(std::string_view key);

  private:
    std::string pathFor(std::string_view key) const;
    bool ensureDirectory() const;
    void failed(const std::string& what, const std::string& reason) const;

    std::string directory_;
    DefaultsWriteFailures* failures_;
};

// In memory, for tests of the code above the seam; counts the writes of each key.
class MemoryUserDefaults final : public UserDefaults {
  public:
    std::optional<std::string> data(std::string_view key) const override;
    void setData(std::string_view key, std::string_view bytes) override;
    void remove(std::string_view key) override;

    int writeCount(std::string_view key) const;
    int totalWrites() const;
    // Starts the counts again, for a test to count only its own writes.
    void forgetWrites() { writes_.clear(); }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, int, std::less<>> writes_;
};

} // namespace tav
