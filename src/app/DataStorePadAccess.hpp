/*
 * Reads are answered from the store and the recipe cache, and changes go to the store alone. Both
 * are held by reference and must outlive this object, which keeps no copy, so a read after a write
 * asks the store again.
 */
#pragma once
// The pads' view of the stored state and the recipe cache.
#include "app/StoredPadValues.hpp"

namespace tav {

class DataStore;
class RecipeStore;

class DataStorePadAccess final : public StoredPadAccess {
  public:
    DataStorePadAccess(DataStore& store, RecipeStore& recipes) : store_(store), recipes_(recipes) {}

    std::optional<StoredPadValues> pad(const std::string& padID) const override;
    std::optional<StoredRecipeValues> recipe(const std::string& domainID, const std::string& workspaceID) const override;
    // An empty result means the workspace has no preferences; inside the pair, the user agent can
    // be missing on its own.
    std::optional<std::pair<bool, std::optional<std::string>>> workspacePrefs(
        const std::string& workspaceID) const override;
    StoredGlobalValues globals() const override;
    void setPadFrame(const std::string& padID, const FrameValues& frame) override;
    void setMainFrame(const FrameValues& frame) override;
    void setSlidOut(bool slidOut) override;
    void setMainPosition(std::int64_t position) override;

  private:
    DataStore& store_;
    RecipeStore& recipes_;
};

} // namespace tav
