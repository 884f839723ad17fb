#pragma once
// The pads' view of the stored state, read afresh from the stores on every call. Recipe values come
// from a lookup the application wires to the recipe store.
#include "pads/PadRecords.hpp"

#include <functional>

namespace tav {

class DataStore;
class GlobalPrefsStore;
class StoredDocuments;

class DataStorePadStore final : public PadStore {
  public:
    using RecipeSource =
        std::function<std::optional<PadRecipeView>(const std::string& domainID, const std::string& workspaceID)>;

    DataStorePadStore(DataStore& store, GlobalPrefsStore& prefs, StoredDocuments& documents, RecipeSource recipes)
        : store_(store),
          prefs_(prefs),
          documents_(documents),
          recipes_(std::move(recipes)) {}

    std::optional<PadInfoView> padInfo(const std::string& padID) const override;
    std::optional<PadRecipeView> recipe(const std::string& domainID, const std::string& workspaceID) const override;
    std::optional<WorkspacePrefsView> workspacePrefs(const std::string& workspaceID) const override;
    GlobalPrefsView globalPrefs() const override;

    void setPadFrame(const std::string& padID, const Rect& frame) override;
    void setAlpha(const std::string& padID, double alpha) override;
    void setMainFrame(const Rect& frame) override;
    void setMainState(PadState state) override;
    void setMainPosition(std::int64_t position) override;
    std::shared_ptr<void> holdSaves() override;

  private:
    DataStore& store_;
    GlobalPrefsStore& prefs_;
    StoredDocuments& documents_;
    RecipeSource recipes_;
};

} // namespace tav
