#include "platform/Localizer.hpp"

#include <libintl.h>

namespace tav {

std::string Localizer::localizedString(const std::string& key) const {
    // gettext answers the key itself when it has nothing; compare the text, not the pointer.
    std::string found = mainTable_(key);
    if (found != key) return found;
    return commonTable_(key);
}

Localizer::Lookup gettextTable(const std::string& localeFolder, const std::string& domain) {
    bindtextdomain(domain.c_str(), localeFolder.c_str());
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
    return [domain](const std::string& key) {
        // The empty key names a catalogue's header, which is no text to show.
        if (key.empty()) return key;
        return std::string(dgettext(domain.c_str(), key.c_str()));
    };
}

} // namespace tav
