#pragma once
// Visible texts by key: the program's own table first, then the shared "Localizable" table, which answers
// the key itself when it knows no translation. A first answer equal to its key counts as missing.
#include <functional>
#include <string>

namespace tav {

class Localizer {
  public:
    using Lookup = std::function<std::string(const std::string& key)>;

    // Both tables over the "tavloren" gettext domain.
    static Localizer& shared();

    Localizer(Lookup mainTable, Lookup localizableTable)
        : mainTable_(std::move(mainTable)),
          localizableTable_(std::move(localizableTable)) {}

    std::string localizedString(const std::string& key) const;

  private:
    Lookup mainTable_;
    Lookup localizableTable_;
};

std::string localizedString(const std::string& key);

} // namespace tav
