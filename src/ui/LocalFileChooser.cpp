/*
 * Opens the desktop's file chooser without blocking and passes the picked address to a callback;
 * it also turns extensions into filter patterns and file addresses into local ids. open() keeps a
 * reference to each chooser in a shared map until its response has been handled, so calls can
 * overlap.
 */
#include "ui/LocalFileChooser.hpp"

#include "platform/GOwned.hpp"
#include "platform/Localization.hpp"

#include <gio/gio.h>
#include <glibmm/main.h>
#include <glibmm/ustring.h>
#include <gtkmm/filechoosernative.h>

#include <map>

namespace tav {

namespace {
// Keyed by raw pointer so the response handler can drop its entry without holding a reference of
// its own, which would keep the chooser alive through its own signal.
std::map<Gtk::FileChooserNative*, Glib::RefPtr<Gtk::FileChooserNative>>& live() {
    static std::map<Gtk::FileChooserNative*, Glib::RefPtr<Gtk::FileChooserNative>> choosers;
    return choosers;
}
} // namespace

std::string LocalFileChooser::caseInsensitiveGlob(const std::string& extension) {
    std::string glob = "*.";
    // Steps through characters, not bytes, so a non-ASCII letter gets its pair too. A character
    // without case is added once: "mp3" gives "*.[mM][pP]3".
    for (const gunichar c : Glib::ustring(extension)) {
        const gunichar lower = g_unichar_tolower(c), upper = g_unichar_toupper(c);
        if (lower == upper) {
            // Glob brackets and wildcards in an extension stand for themselves.
            if (c == '[' || c == ']' || c == '*' || c == '?')
                glob += '[' + Glib::ustring(1, c) + ']';
            else
                glob += Glib::ustring(1, c);
        } else {
            glob += "[" + Glib::ustring(1, lower) + Glib::ustring(1, upper) + "]";
        }
    }
    return glob;
}

std::string LocalFileChooser::domainIDForFile(const std::string& uri) {
    const auto file = GRef<GFile>::adopt(g_file_new_for_uri(uri.c_str()));
    // The name comes from the GFile, so escapes are decoded: an address ending in "a%20b.pdf"
    // gives "__LOCAL__a b.pdf".
    const GChars name(g_file_get_basename(file.get()));
    return "__LOCAL__" + std::string(name ? name.get() : "");
}

void LocalFileChooser::open(Gtk::Window* parent, const std::vector<std::string>& extensions,
                            std::function<void(std::optional<std::string> uri)> chosen) {
    auto chooser = Gtk::FileChooserNative::create(localized("Open"), Gtk::FILE_CHOOSER_ACTION_OPEN);
    if (parent) chooser->set_transient_for(*parent);
    chooser->set_modal(false);
    chooser->set_select_multiple(false);
    auto filter = Gtk::FileFilter::create();
    for (const auto& extension : extensions)
        filter->add_pattern(caseInsensitiveGlob(extension));
    chooser->add_filter(filter);
    // Held until it answers; released on an idle, after its own signal has returned.
    Gtk::FileChooserNative* raw = chooser.get();
    live()[raw] = chooser;
    raw->signal_response().connect([raw, chosen = std::move(chosen)](int response) {
        // Stays empty on cancel, on close or when the chooser returns no file.
        std::optional<std::string> uri;
        if (response == GTK_RESPONSE_ACCEPT) {
            if (auto file = raw->get_file()) uri = file->get_uri();
        }
        Glib::signal_idle().connect_once([raw] { live().erase(raw); });
        if (chosen) chosen(std::move(uri));
    });
    chooser->show();
}

} // namespace tav
