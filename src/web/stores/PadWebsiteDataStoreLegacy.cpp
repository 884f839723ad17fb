#include "web/stores/PadWebsiteDataStoreLegacy.hpp"

namespace tav {

PadWebsiteDataStoreLegacy& PadWebsiteDataStoreLegacy::shared() {
    static PadWebsiteDataStoreLegacy keeper;
    return keeper;
}

// Nothing registers a store, so there is never anything to persist or delete.
void PadWebsiteDataStoreLegacy::schedulePersist(WebKitWebContext* store) {
    if (!knows(store)) return;
}

void PadWebsiteDataStoreLegacy::remove(const std::string& id) {
    auto it = dataStores_.find(id);
    if (it == dataStores_.end()) return;
    dataStoresID_.erase(it->second);
    dataStores_.erase(it);
}

void PadWebsiteDataStoreLegacy::clearAll() {
    dataStores_.clear();
    dataStoresID_.clear();
}

} // namespace tav
