#pragma once
// What opening a pad asks of a domain's recipe.
#include <string>

namespace tav {

struct NewPadFacts {
    std::string workspaceID;
    std::string initialURL; // the start address for that workspace
    double defaultZoom = 1.0;
};

class PadRecipes {
  public:
    virtual ~PadRecipes() = default;
    // Makes and keeps a recipe for an unknown domain. A new workspace id already in use is drawn again.
    virtual NewPadFacts newPad(const std::string& domainID, const std::string& address) = 0;
    // A page's new window: its workspace is the recipe's for the address, the opener's when that is empty.
    virtual NewPadFacts subPad(const std::string& domainID, const std::string& openerWorkspaceID,
                               const std::string& address) = 0;
    // Asks for the recipe of a stored pad so the pad's setup finds it cached.
    virtual void prepare(const std::string& domainID, const std::string& address) = 0;
    // Changes the cached recipe's title, when one is cached.
    virtual void setCachedTitle(const std::string& domainID, const std::string& title) = 0;
    // The domain's pads reload after the computer wakes.
    virtual bool reloadOnAwake(const std::string& domainID) = 0;
};

} // namespace tav
