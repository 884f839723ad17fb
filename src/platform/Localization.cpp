#include "platform/Localization.hpp"

#include "platform/Localizer.hpp"
#include "platform/Resources.hpp"

namespace tav {

std::string localized(const char* key) {
    // Made with the first text shown; the catalogues' bindings then hold for the whole run.
    static const Localizer lookup(gettextTable(resources::path("locale"), kTextDomain),
                                  gettextTable(resources::path("locale"), kCommonTextDomain));
    return lookup.localizedString(key);
}

} // namespace tav
