/*
 * Hands out fixed colours, a list of file extensions and the user-agent texts. Whatever concerns
 * user agents goes through one shared table, so an applied version list and later reads meet in
 * the same object.
 */
#include "state/Consts.hpp"

#include "state/UserAgentTable.hpp"

namespace tav {

const Rgba& Consts::badgeRedColor() {
    static const Rgba red{1, 0, 0, 1};
    return red;
}

// Dividing by 255.0 rather than 255 keeps the fraction: 0xb6 is 182, which gives about 0.714,
// where whole-number division would give 0.
const Rgba& Consts::badgeOrangeColor() {
    // "#fab63b"
    static const Rgba orange{0xfa / 255.0, 0xb6 / 255.0, 0x3b / 255.0, 1};
    return orange;
}

UserAgentTable& Consts::table() {
    static UserAgentTable table(safariVersion());
    return table;
}

const UAPayload& Consts::uaPayload() { return table().payload(); }

const std::map<UserAgent, std::string>& Consts::userAgents() { return table().texts(); }

std::optional<std::string> Consts::userAgentString(UserAgent agent) { return table().text(agent); }

const std::vector<std::string>& Consts::supportedFileExtensions() {
    static const std::vector<std::string> list{"jpg", "png", "pdf", "pct",  "bmp", "mov", "avi",
                                               "mp4", "mp3", "wav", "html", "htm", "txt", "json"};
    return list;
}

const std::string& Consts::safariVersion() {
    static const std::string version = "18.3";
    return version;
}

void Consts::applyUserAgentVersions(const UAPayload& payload) { table().apply(payload); }

// Built on each call from the payload the table holds at that moment, not looked up among the
// table's texts.
std::string mobileUserAgentString() {
    return UserAgentTable::buildText(UserAgent::Mobile, Consts::uaPayload(), Consts::safariVersion());
}

} // namespace tav
