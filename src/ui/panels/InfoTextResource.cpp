/*
 * Reduces locale names to a bare language code and looks in a folder for the RTF file of a text,
 * the localized one first. The steps are separate static functions without shared state: the code
 * that sessionLanguageCode() returns is meant to be passed to find(). Neither treats a miss as an
 * error; both return an empty optional.
 */
#include "ui/panels/InfoTextResource.hpp"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tav {

std::optional<std::string> InfoTextResource::languageCode(const std::vector<std::string>& localeNames) {
    for (const auto& name : localeNames) {
        const std::string code = name.substr(0, name.find_first_of("_.@"));
        // "de_DE.UTF-8" is cut to "de" and passes; "C" has one letter and "POSIX" five, so the
        // loop moves on to the next name.
        if (code.size() < 2 || code.size() > 3) continue;
        if (!std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c) && c < 0x80; }))
            continue;
        std::string lower = code;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower;
    }
    return std::nullopt;
}

std::optional<std::string> InfoTextResource::find(const std::string& directory, const std::string& name,
                                                  const std::optional<std::string>& languageCode) {
    // Given an error code, is_regular_file() returns false instead of throwing, so a folder that
    // can't be read counts as a missing file.
    std::error_code error;
    auto regular = [&error](const std::filesystem::path& path) {
        return std::filesystem::is_regular_file(path, error);
    };
    const std::filesystem::path dir(directory);
    if (languageCode) {
        const auto localized = dir / (name + "_" + *languageCode + ".rtf");
        if (regular(localized)) return localized.string();
    }
    const auto plain = dir / (name + ".rtf");
    if (regular(plain)) return plain.string();
    return std::nullopt;
}

std::optional<std::string> InfoTextResource::sessionLanguageCode() {
    std::vector<std::string> names;
    for (const gchar* const* name = g_get_language_names(); name && *name; ++name)
        names.emplace_back(*name);
    return languageCode(names);
}

} // namespace tav
