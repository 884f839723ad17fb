#include "controls/Localizer.hpp"

#include "platform/Resources.hpp"

#include <libintl.h>

namespace tav {

Localizer& Localizer::shared() {
    static Localizer instance = [] {
        bindtextdomain("tavloren", resources::path("locale").c_str());
        bind_textdomain_codeset("tavloren", "UTF-8");
        auto gettextLookup = [](const std::string& key) { return std::string(dgettext("tavloren", key.c_str())); };
        return Localizer(gettextLookup, gettextLookup);
    }();
    return instance;
}

std::string Localizer::localizedString(const std::string& key) const {
    if (mainTable_) {
        // gettext answers the key itself when it has nothing; compare the text, not the pointer.
        std::string found = mainTable_(key);
        if (found != key) return found;
    }
    return localizableTable_ ? localizableTable_(key) : key;
}

std::string localizedString(const std::string& key) { return Localizer::shared().localizedString(key); }

} // namespace tav
