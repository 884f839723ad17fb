#pragma once
// The JSON forms of the stored records and of the four documents. Writing is compact UTF-8. Reading keeps what
// it can: a field that is missing or of the wrong kind takes its default and a record that cannot be used is left
// out, each noted; a strict decode answers only a document that read whole.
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

// What could be read of a stored document, and a text for each field or record that did not read.
template <class T> struct DocumentRead {
    T value{};
    std::vector<std::string> faults;

    bool whole() const { return faults.empty(); }
};

struct WorkspacesRead : DocumentRead<WorkspaceInfos> {
    // Of a document that is not whole: the workspaces whose own private switch did not read.
    std::vector<std::string> privacyUnread;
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

// Never throw, whatever the bytes. What reads of a document that is cut short stands as far as it reads.
DocumentRead<PadInfoMap> readPadInfos(std::string_view bytes) noexcept;
// Past a fault in the text, the group and the settings of each of `workspaceIDs` not read yet are looked for by
// the id.
WorkspacesRead readWorkspaceInfos(std::string_view bytes, const std::vector<std::string>& workspaceIDs) noexcept;
DocumentRead<GlobalPrefs> readGlobalPrefs(std::string_view bytes) noexcept;
DocumentRead<IndexPagePrefs> readIndexPagePrefs(std::string_view bytes) noexcept;

// The same, answering only a document that read whole, else its first fault.
ReadResult<PadInfoMap> decodePadInfos(std::string_view bytes) noexcept;
ReadResult<WorkspaceInfos> decodeWorkspaceInfos(std::string_view bytes) noexcept;
ReadResult<GlobalPrefs> decodeGlobalPrefs(std::string_view bytes) noexcept;
ReadResult<IndexPagePrefs> decodeIndexPagePrefs(std::string_view bytes) noexcept;

} // namespace record_json
} // namespace tav
