/*
 * Keeps one finished identity text per browser, so text() is only a lookup. The constructor and
 * apply() both fill the map through buildText, which puts the payload's versions and the Safari
 * version into fixed patterns and cleans the result with tidy. apply() replaces the payload but
 * keeps the Safari version given at construction.
 */
#include "state/UserAgentTable.hpp"

namespace tav {

namespace {

// Line feeds go everywhere; spaces and tabs only at the two ends of the whole text.
std::string tidy(std::string text) {
    // Line feeds go first, so that blanks standing before one are at the end when the trim looks:
    // "604.1 \n" becomes "604.1 " and then "604.1".
    std::erase(text, '\n');
    const auto first = text.find_first_not_of(" \t");
    // A text of blanks alone has no first character to keep; past this check, last is valid too.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

UserAgentTable::UserAgentTable(std::string safariVersion, UAPayload payload)
    : safariVersion_(std::move(safariVersion)),
      payload_(std::move(payload)) {
    // Builds from the members, because the parameters have already been moved from.
    for (UserAgent agent : {UserAgent::Safari, UserAgent::Chrome, UserAgent::Edge, UserAgent::Mobile})
        texts_[agent] = buildText(agent, payload_, safariVersion_);
}

std::optional<std::string> UserAgentTable::text(UserAgent agent) const {
    auto it = texts_.find(agent);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

void UserAgentTable::apply(const UAPayload& payload) {
    payload_ = payload;
    for (UserAgent agent : {UserAgent::Chrome, UserAgent::Edge, UserAgent::Mobile, UserAgent::Safari})
        texts_[agent] = buildText(agent, payload_, safariVersion_);
}

std::string UserAgentTable::buildText(UserAgent agent, const UAPayload& p, const std::string& safari) {
    const std::string mac = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/";
    switch (agent) {
    case UserAgent::Safari:
        return tidy(mac + p.webKitVersion + " (KHTML, like Gecko) Version/" + safari + " Safari/" + p.webKitVersion);
    case UserAgent::Chrome:
        // Chrome and Edge carry a fixed 537.36 as engine version; webKitVersion goes only into the
        // Safari and Mobile texts.
        return tidy(mac + "537.36 (KHTML, like Gecko) Chrome/" + p.chromeVersion + " Safari/537.36");
    case UserAgent::Edge:
        return tidy(mac + "537.36 (KHTML, like Gecko) Chrome/" + p.chromeVersion + " Safari/537.36 Edg/" +
                    p.edgeVersion);
    case UserAgent::Mobile:
        return tidy("Mozilla/5.0 (iPhone; CPU iPhone OS " + p.iOSVersion + " like Mac OS X) AppleWebKit/" +
                    p.webKitVersion + " (KHTML, like Gecko) Version/" + safari + " Mobile/" + p.mobileBuild +
                    " Safari/" + p.safariBuild);
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

} // namespace tav
