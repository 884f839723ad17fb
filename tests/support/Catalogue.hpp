#pragma once
// Gettext catalogues made while a test runs: the entries written as a .po file and compiled with msgfmt.
#include <string>
#include <utility>
#include <vector>

namespace tav::test {

// Key and translation.
using CatalogueEntries = std::vector<std::pair<std::string, std::string>>;

// Compiles the entries into <localeFolder>/<language>/LC_MESSAGES/<domain>.mo. False, with msgfmt's words on
// the test's output, when it cannot.
bool compileCatalogue(const std::string& localeFolder, const std::string& language, const std::string& domain,
                      const CatalogueEntries& entries);

} // namespace tav::test
