#pragma once
// The version numbers the identity texts are made of; built in, refreshed once per run from the service.
#include <optional>
#include <string>
#include <string_view>

namespace tav {

struct UAPayload {
    std::string webKitVersion = "605.1.15";
    std::string chromeVersion = "133.0.0.0";
    std::string edgeVersion = "133.0.0.0";
    std::string iOSVersion = "18_3_1";
    std::string mobileBuild = "15E148";
    std::string safariBuild = "604.1";

    bool operator==(const UAPayload&) const = default;

    // The six-key object; every key must be a string. Downloaded values lose all control characters, since
    // they end up in a request header.
    static std::optional<UAPayload> fromJson(std::string_view bytes) noexcept;
};

} // namespace tav
