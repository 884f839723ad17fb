#pragma once
// An older per-id cookie keeper that the program still asks but never registers a store with, so every
// call finds nothing and returns. Kept callable so the callers' flows stay as they are.
#include <map>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

class PadWebsiteDataStoreLegacy {
  public:
    static PadWebsiteDataStoreLegacy& shared();

    void schedulePersist(WebKitWebContext* store);
    void remove(const std::string& id);
    void clearAll();
    bool knows(WebKitWebContext* store) const { return dataStoresID_.count(store) > 0; }

  private:
    std::map<std::string, WebKitWebContext*> dataStores_;
    std::map<WebKitWebContext*, std::string> dataStoresID_;
};

} // namespace tav
