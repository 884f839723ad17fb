#pragma once
// Reads a page's script message (its JSON text, parsed once) into one typed call: the index page's requests
// to the page message handler, the page shim's notifications to the notification intake.
#include "web/engine/PageMessageHandler.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/engine/WebNotificationHost.hpp"
#include "web/engine/WebPadRecords.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

// The view a message arrived in.
struct PageMessageSender {
    bool isIndexPad = false;
    // Its stored record; a view without one raises no notifications.
    std::optional<WebPadInfo> pad;
    std::int64_t viewHash = 0;
};

// The bridge's messages nest a few levels; deeper ones are refused before parsing, as copying a JSON value
// recurses.
inline constexpr int kMaxPageMessageDepth = 32;

// What the message bridge posts: the sending document's origin and the message body. Nothing for any other
// shape, for a message over the size or depth bound, and for the bridge's word that it refused one (each of
// these three logged).
struct PageMessageEnvelope {
    std::string origin;
    nlohmann::json body;
    // The token of the view whose document posted it; empty when none came.
    std::string view;
};
std::optional<PageMessageEnvelope> readPageMessageEnvelope(std::string_view json);

// False when arrays and objects nest deeper than `maxDepth` outside strings; the text need not be valid JSON.
bool jsonNestingWithin(std::string_view json, int maxDepth);

// Only text values count; anything else reads as missing. Unknown names and unreadable notifications do
// nothing.
void dispatchPageMessage(const std::string& name, const nlohmann::json& body, const PageMessageSender& from,
                         PageMessageHandler& pages, WebNotificationHost& notifications);

} // namespace tav
