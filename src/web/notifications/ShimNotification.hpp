#pragma once
// The page shim's "pushNotification" message read into a note, for pages without the engine's notifications.
#include "state/NotificationInfo.hpp"
#include "web/engine/WebPadRecords.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace tav {

// Whole text only: an optional sign, then one or more decimal digits, within the type's range. A minus
// sign before zeros reads as 0 for the unsigned form.
std::optional<std::uint64_t> readUnsigned64(const std::string& text);
std::optional<std::int64_t> readSigned64(const std::string& text);

// Nothing when the message is not an object, has no usable text "id" or an address over the outside text
// bound. Only text values count; numbers, booleans and nulls are treated as missing. Texts are cut to what
// a note can show or mean: title, tag and body to a desktop notification's lengths, the language to a tag's
// shape and length, the direction to one of its three words.
std::optional<NotificationInfo> notificationFromShimMessage(const nlohmann::json& message, const WebPadInfo& pad,
                                                            std::int64_t viewHash);

} // namespace tav
