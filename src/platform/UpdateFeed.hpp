#pragma once
// The update feed: its address for a running version, and its document, a JSON object naming the newest
// release, {"version": "1.2.0", "url": "https://…/releases/1.2.0"}.
#include "platform/UpdateChecker.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tav {

class UpdateFeed {
  public:
    static constexpr const char* kDefaultVersion = "1.0.0";

    // base + "/release/" + version + ".json"; none when the base is empty or not an http(s) address without
    // user information, or the version is not a plain dotted number (it becomes a path component).
    static std::optional<std::string> address(std::string_view baseURL, std::string_view bundleVersion);

    // The release the feed names when it is newer than the running version; an error text when the document
    // cannot be read or its release page is not an http(s) address without user information.
    static UpdateCheckResult read(std::string_view document, std::string_view runningVersion);

    // Why the address may not be used as the feed's base or opened as a release page: a phrase that follows
    // the address's name in a log line ("carries user information"); none when it may.
    static std::optional<std::string> refusal(std::string_view address);

    // Dotted decimal versions compared part by part, missing parts counting as 0; none when either is not one.
    static std::optional<int> compareVersions(std::string_view a, std::string_view b);
};

} // namespace tav
