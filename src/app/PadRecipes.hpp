#pragma once
// What opening a pad asks of a domain's recipe.
#include <string>

namespace tav {

struct NewPadFacts {
    std::string workspaceID;
    std::string initialURL; // the start address for that workspace
    double defaultZoom = 1.0;
};

// Where a sub pad turned into a main pad goes: the domain of its address and a new workspace of it.
struct OwnWorkspaceFacts {
    std::string domainID;
    std::string workspaceID;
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
    // The domain id of the address (the pad's own when the address gives none) and a new, unused workspace id
    // from that domain's recipe.
    virtual OwnWorkspaceFacts ownWorkspace(const std::string& domainID, const std::string& address) = 0;
    // The workspace the cached recipe of the domain puts the address in; "" without a cached recipe.
    virtual std::string workspaceOfAddress(const std::string& domainID, const std::string& workspaceID,
                                           const std::string& address) = 0;
    // Names the domain's recipe: the cached one, else the one made for it later.
    virtual void setCachedTitle(const std::string& domainID, const std::string& title) = 0;
    // The domain's pads reload after the computer wakes.
    virtual bool reloadOnAwake(const std::string& domainID) = 0;
};

} // namespace tav
