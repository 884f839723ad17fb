/*
 * Turns key and translation pairs into a compiled gettext catalogue: the entries are escaped into
 * .po text, written to a temporary folder and passed to msgfmt, which writes the .mo where gettext
 * looks for it.
 */
#include "support/Catalogue.hpp"

#include "support/TempDir.hpp"

#include <glib.h>

namespace tav::test {

namespace {

// Makes a .po string literal: a"b becomes "a\"b", and a line break becomes the two characters \n,
// since a literal may not span lines.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

bool compileCatalogue(const std::string& localeFolder, const std::string& language, const std::string& domain,
                      const CatalogueEntries& entries) {
    const std::string folder = localeFolder + "/" + language + "/LC_MESSAGES";
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return false;
    // The entry with the empty key is the catalogue's header and declares the charset. A caller's
    // own empty key would duplicate it, and msgfmt rejects duplicates.
    std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    for (const auto& [key, translation] : entries)
        po += "\nmsgid " + quoted(key) + "\nmsgstr " + quoted(translation) + "\n";
    const TempDir source;
    writeFile(source.file(domain + ".po"), po);

    const std::string output = folder + "/" + domain + ".mo";
    const std::string input = source.file(domain + ".po");
    // Passed without a shell, so spaces in the paths need no quoting.
    const char* argv[] = {"msgfmt", "--check", "-o", output.c_str(), input.c_str(), nullptr};
    gchar* errors = nullptr;
    gint status = 0;
    GError* error = nullptr;
    const bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                  nullptr, &errors, &status, &error);
    if (!ran) {
        g_printerr("msgfmt: %s\n", error->message);
        g_error_free(error);
        return false;
    }
    const bool compiled = g_spawn_check_wait_status(status, nullptr);
    if (!compiled) g_printerr("msgfmt: %s\n", errors);
    g_free(errors);
    return compiled;
}

} // namespace tav::test
