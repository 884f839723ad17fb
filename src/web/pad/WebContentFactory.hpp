#pragma once
// The content the pad controllers get: web pages and local PDF documents here, placeholders from the
// factory that knows them.
#include "pads/PadContent.hpp"
#include "web/engine/WebPadServices.hpp"

namespace tav {

class WebContentFactory : public PadContentFactory {
  public:
    // others: makes placeholders; may be null while none exists.
    WebContentFactory(WebPadEnvironment environment, PadContentFactory* others);
    const WebPadEnvironment& environment() const { return env_; }
    PadContentFactory* others() const { return others_; }

    std::unique_ptr<PadContent> makeContent(PadContentKind kind, const std::string& padID, const std::string& domainID,
                                            bool hasConfiguration) override;

  private:
    WebPadEnvironment env_;
    PadContentFactory* others_;
};

} // namespace tav
