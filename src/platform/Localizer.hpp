#pragma once
// Visible texts by key: the program's own table first, then the common table, which answers the key itself
// when it knows no translation. A first answer equal to its key counts as missing.
#include <functional>
#include <string>

namespace tav {

class Localizer {
  public:
    using Lookup = std::function<std::string(const std::string& key)>;

    Localizer(Lookup mainTable, Lookup commonTable)
        : mainTable_(std::move(mainTable)),
          commonTable_(std::move(commonTable)) {}

    std::string localizedString(const std::string& key) const;

  private:
    Lookup mainTable_;
    Lookup commonTable_;
};

// A table over the gettext catalogue of `domain` under `localeFolder`
// (<localeFolder>/<language>/LC_MESSAGES/<domain>.mo, for the languages of the process's locale): its
// translation, or the key itself where it has none. Binds the domain to the folder, which gettext does for the
// whole process.
Localizer::Lookup gettextTable(const std::string& localeFolder, const std::string& domain);

} // namespace tav
