/*
 * Chooses the content object for a pad by its kind, building PDF and web views itself and handing
 * other kinds to a second factory.
 */
#include "web/pad/WebContentFactory.hpp"

#include "web/pad/PadWebView.hpp"
#include "web/pdf/PadPDFView.hpp"

namespace tav {

WebContentFactory::WebContentFactory(WebPadEnvironment environment, PadContentFactory* others)
    : env_(environment),
      others_(others) {}

std::unique_ptr<PadContent> WebContentFactory::makeContent(PadContentKind kind, const std::string& padID,
                                                           const std::string& domainID, bool hasConfiguration) {
    if (kind == PadContentKind::pdf) return std::make_unique<PadPDFView>(env_.host, padID);
    // Null when there is no second factory, so callers must be ready for it.
    if (kind != PadContentKind::web)
        return others_ ? others_->makeContent(kind, padID, domainID, hasConfiguration) : nullptr;
    return std::make_unique<PadWebView>(env_, padID, domainID);
}

} // namespace tav
