#pragma once
// Which file holds a help text: "<name>_<language>.rtf" for the user's language when the folder has it,
// else "<name>.rtf". Only a plain ISO 639 code ever reaches a file name.
#include <optional>
#include <string>
#include <vector>

namespace tav {

class InfoTextResource {
  public:
    // The first locale name (as g_get_language_names() lists them) that starts with a 2 or 3 letter code,
    // cut at "_", "." or "@"; "C" and "POSIX" give none.
    static std::optional<std::string> languageCode(const std::vector<std::string>& localeNames);
    // The path of the text in `directory`, none when neither file exists.
    static std::optional<std::string> find(const std::string& directory, const std::string& name,
                                           const std::optional<std::string>& languageCode);
    // The code of the running session's locale.
    static std::optional<std::string> sessionLanguageCode();
};

} // namespace tav
