#pragma once
// The content the pad controllers get: web pages here, other kinds from the factory that knows them.
#include "pads/PadContent.hpp"
#include "web/WebPadServices.hpp"

namespace tav {

class WebContentFactory : public PadContentFactory {
public:
    // others: makes documents and placeholders; may be null while none exists.
    WebContentFactory(WebPadEnvironment environment, PadContentFactory* others);

    std::unique_ptr<PadContent> makeContent(PadContentKind kind, const std::string& padID,
        const std::string& domainID, bool hasConfiguration) override;

private:
    WebPadEnvironment env_;
    PadContentFactory* others_;
};

// The records as the stored state and the recipe catalogue hold them.
class StoreWebRecords : public WebRecords {
public:
    std::optional<WebPadInfo> padInfo(const std::string& padID) const override;
    std::optional<WebWorkspacePrefs> workspacePrefs(const std::string& workspaceID) const override;
    PadRecipePtr cachedRecipe(const std::string& domainID) const override;
    PadRecipePtr recipeForDomain(const std::string& domainID) override;
    bool enableFullScreen() const override;
    std::string indexPagePrefsJSON() const override;
};

class GioExternalOpener : public ExternalOpener {
public:
    void open(const std::string& uri, bool byUserClick) override;
};

} // namespace tav
