#pragma once
// One counted reference to an engine context; the views that load in it and the stores that cache it each
// hold one.
#include "platform/GOwned.hpp"

typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

using WebContextPtr = GRef<WebKitWebContext>;

// Takes over the reference a context constructor returned.
inline WebContextPtr adoptWebContext(WebKitWebContext* context) { return WebContextPtr::adopt(context); }

} // namespace tav
