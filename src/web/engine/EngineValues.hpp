#pragma once
// Reading what the engine hands over: its texts may be null or empty where we mean "none", and a view's
// window is whatever toplevel holds it now (the view moves between pads and the full-screen window).
#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace tav {

inline std::optional<std::string> nonEmpty(const char* text) {
    if (!text || !*text) return std::nullopt;
    return std::string(text);
}

// Null while the widget sits in no window.
inline GtkWindow* windowOf(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

} // namespace tav
