/*
 * Reads script text from the GResource bundle linked into the program and fills in its
 * placeholders. Lookups go through scripts(), which registers the bundle first. pageScriptFile
 * builds on pageScriptFileText, and both return an empty string on failure.
 */
#include "web/engine/PageScriptFiles.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"

#include <gio/gio.h>

#include <regex>

extern "C" GResource* tav_page_scripts_get_resource(void);
extern "C" void tav_page_scripts_register_resource(void);

namespace tav {

namespace {

constexpr const char* kFolder = "/app/tavloren/Tavloren/scripts";

// Registered on first use: a static library's constructor runs only when something else pulls its object in.
GResource* scripts() {
    // The static's initialiser runs once, even when first calls coincide, so registration comes
    // before any lookup.
    static GResource* resource = [] {
        tav_page_scripts_register_resource();
        return tav_page_scripts_get_resource();
    }();
    return resource;
}

} // namespace

std::string pageScriptFileText(const std::string& name) {
    GErrorBox error;
    GBytes* bytes = g_resource_lookup_data(scripts(), (std::string(kFolder) + "/" + name).c_str(),
                                           G_RESOURCE_LOOKUP_FLAGS_NONE, into(error));
    if (!bytes) {
        log::critical("No built-in page script " + name + ": " + (error ? error->message : ""));
        return {};
    }
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // Copied by size, as the data need not end in a null, and before the unref, which may free it.
    std::string text(data, size);
    g_bytes_unref(bytes);
    // A file's last line ends as files do; the script does not need it.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string pageScriptFile(const std::string& name, const PageScriptValues& values) {
    const std::string text = pageScriptFileText(name);
    if (text.empty()) return {};

    // The match is greedy, so TAV_AB is looked up whole and never as TAV_A.
    static const std::regex placeholder("TAV_[A-Z0-9_]+");
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
        const auto value = values.find(it->str());
        if (value == values.end()) {
            log::critical("Page script " + name + " needs a value for " + it->str());
            return {};
        }
        // position() counts from the start of the text. For "a=TAV_N;" with TAV_N as 5, this
        // appends "a=", then "5", and leaves last at ";". Inserted values are not scanned again.
        out.append(last, text.cbegin() + it->position());
        out += value->second;
        last = text.cbegin() + it->position() + it->length();
    }
    out.append(last, text.cend());
    return out;
}

std::vector<std::string> pageScriptFileNames() {
    std::vector<std::string> names;
    // A null result, as when the folder is not found, gives an empty list without a log entry.
    if (char** children = g_resource_enumerate_children(scripts(), kFolder, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr)) {
        for (char** child = children; *child; ++child)
            names.emplace_back(*child);
        g_strfreev(children);
    }
    return names;
}

} // namespace tav
