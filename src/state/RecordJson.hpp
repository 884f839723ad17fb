#pragma once
// The JSON forms of the stored records and of the four documents. Reading is strict: the first field
// that is missing or of the wrong kind makes the whole document unreadable. Writing is compact UTF-8.
#include "state/GlobalPrefs.hpp"
#include "state/IndexPagePrefs.hpp"
#include "state/PadInfo.hpp"
#include "state/WorkspaceInfos.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

template <class T> struct ReadResult {
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

namespace record_json {

inline constexpr const char* kUnkeyedEndError = "Unkeyed container reached end before value in key-value pair.";

nlohmann::ordered_json toJson(const PadInfo& pad);
nlohmann::ordered_json toJson(const GlobalPrefs& prefs);
nlohmann::ordered_json toJson(const WorkspaceGroup& group);
nlohmann::ordered_json toJson(const WorkspacePrefs& prefs);
nlohmann::ordered_json toJson(const WorkspaceInfos& infos);
nlohmann::ordered_json toJson(const IndexPagePrefs& prefs);
nlohmann::ordered_json toJson(const UserRecipeInfo& recipe);
nlohmann::ordered_json padInfosToJson(const PadInfoMap& pads);

// Compact text; invalid UTF-8 in a text becomes U+FFFD instead of failing.
std::string dump(const nlohmann::ordered_json& json);

std::string encodePadInfos(const PadInfoMap& pads);
std::string encodeWorkspaceInfos(const WorkspaceInfos& infos);
std::string encodeGlobalPrefs(const GlobalPrefs& prefs);
std::string encodeIndexPagePrefs(const IndexPagePrefs& prefs);

// Never throw, whatever the bytes.
ReadResult<PadInfoMap> decodePadInfos(std::string_view bytes) noexcept;
ReadResult<WorkspaceInfos> decodeWorkspaceInfos(std::string_view bytes) noexcept;
ReadResult<GlobalPrefs> decodeGlobalPrefs(std::string_view bytes) noexcept;
ReadResult<IndexPagePrefs> decodeIndexPagePrefs(std::string_view bytes) noexcept;

// What can still be read of a workspaces document that does not decode as a whole: each group whose workspace
// id reads, in its place, and each workspace's prefs field by field, a field that does not read keeping its
// default. Past a fault in the text, the group and the prefs of each of `workspaceIDs` not read yet are looked
// for by the id. Empty when nothing reads.
WorkspaceInfos salvageWorkspaceInfos(std::string_view bytes, const std::vector<std::string>& workspaceIDs) noexcept;

// Record readers over an already parsed value.
ReadResult<PadInfo> readPadInfo(const nlohmann::json& json) noexcept;
ReadResult<WorkspaceGroup> readWorkspaceGroup(const nlohmann::json& json) noexcept;
ReadResult<WorkspacePrefs> readWorkspacePrefs(const nlohmann::json& json) noexcept;
ReadResult<UserRecipeInfo> readUserRecipeInfo(const nlohmann::json& json) noexcept;

} // namespace record_json
} // namespace tav
