#pragma once
// Reads a page's script message (its body as JSON text) into one typed call: the index page's requests to
// the page message handler, the page shim's notifications to the notification intake.
#include "web/PageMessageHandler.hpp"
#include "web/WebNotificationHost.hpp"
#include "web/WebPadRecords.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace tav {

// The view a message arrived in.
struct PageMessageSender {
    bool isIndexPad = false;
    // Its stored record; a view without one raises no notifications.
    std::optional<WebPadInfo> pad;
    std::int64_t viewHash = 0;
};

// What the message bridge posts: the sending document's origin and the message body as JSON text. Nothing
// for any other shape.
struct PageMessageEnvelope {
    std::string origin;
    std::string body;
};
std::optional<PageMessageEnvelope> readPageMessageEnvelope(const std::string& json);

// Only text values count; anything else reads as missing. Unknown names and unreadable notifications do
// nothing. `notifications` may be absent: the shim's notifications are then swallowed.
void dispatchPageMessage(const std::string& name, const std::string& body, const PageMessageSender& from,
                         PageMessageHandler& pages, WebNotificationHost* notifications);

} // namespace tav
