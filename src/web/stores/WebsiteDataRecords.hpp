#pragma once
#include <webkit2/webkit2.h>

namespace tav {

// Fetches a context's records of the given kinds and removes them one request per record, in the order
// received; fire and forget (the manager is kept alive meanwhile).
void removeWebsiteDataRecords(WebKitWebContext* context, WebKitWebsiteDataTypes types);

} // namespace tav
