/*
 * Builds a GTK box of four wrapped labels: a heading, then lines for the address, the reason and a
 * note. The constructor leaves the box hidden; show() fills the lines and reveals it, and hide()
 * leaves the texts in place until the next show(). The note depends on the stored pause and on
 * whether the box is mapped, so sayWhen() runs from show() and again from the map and unmap
 * signals.
 */
#include "web/loading/PageStoppedNotice.hpp"

#include "platform/TextBound.hpp"
#include "web/loading/LoadErrorPage.hpp"

#include <gtk/gtk.h>

namespace tav {

namespace {

// The look of the page a pad shows when a load failed, so both read as the same kind of notice.
constexpr const char* kStyle = ".tav-page-stopped { background-color: #f4f4f4; padding: 40px 24px; }"
                               ".tav-page-stopped label { color: #555555; font: 14px sans-serif; }"
                               ".tav-page-stopped label.heading { color: #333333; font: bold 17px sans-serif; }";

// The box owns the label; the returned pointer is only borrowed. Wrapping may break inside a word,
// so a long address without spaces still fits the width.
GtkWidget* line(GtkWidget* box, const char* styleClass = nullptr) {
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    if (styleClass) gtk_style_context_add_class(gtk_widget_get_style_context(label), styleClass);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    return label;
}

} // namespace

PageStoppedNotice::PageStoppedNotice() {
    // A new widget has a floating reference; sinking it gives a real one for notice_ to own, so
    // the box doesn't depend on a parent to stay alive.
    notice_ = GRef<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 14))));
    GtkStyleContext* style = gtk_widget_get_style_context(notice_.get());
    gtk_style_context_add_class(style, "tav-page-stopped");
    const GRef<GtkCssProvider> css = GRef<GtkCssProvider>::adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(css.get(), kStyle, -1, nullptr);
    // On the box and on each label: a provider reaches only the widget it is added to.
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(css.get()), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    GtkWidget* heading = line(notice_.get(), "heading");
    gtk_label_set_text(GTK_LABEL(heading), pageStoppedHeading().c_str());
    address_ = line(notice_.get());
    reason_ = line(notice_.get());
    note_ = line(notice_.get());
    for (GtkWidget* label : {heading, address_, reason_, note_})
        gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(css.get()),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The labels are made visible once here, so showing the box alone is enough later. The
    // no-show-all flag then keeps a show_all on a parent from revealing the notice.
    gtk_widget_show_all(notice_.get());
    gtk_widget_set_no_show_all(notice_.get(), TRUE);
    gtk_widget_hide(notice_.get());
    // Mapped and unmapped with the pad's window as the pad comes and goes.
    g_signal_connect_swapped(notice_.get(), "map", G_CALLBACK(+[](PageStoppedNotice* self) { self->sayWhen(true); }),
                             this);
    g_signal_connect_swapped(notice_.get(), "unmap", G_CALLBACK(+[](PageStoppedNotice* self) { self->sayWhen(false); }),
                             this);
}

PageStoppedNotice::~PageStoppedNotice() {
    // Disconnected first, since destroying a mapped box unmaps it and would call sayWhen() in the
    // middle of destruction.
    g_signal_handlers_disconnect_by_data(notice_.get(), this);
    gtk_widget_destroy(notice_.get());
}

void PageStoppedNotice::show(const std::string& address, const std::string& reason, int pauseSeconds) {
    gtk_label_set_text(GTK_LABEL(address_), text_bound::shown(address).c_str());
    gtk_label_set_text(GTK_LABEL(reason_), reason.c_str());
    pauseSeconds_ = pauseSeconds;
    // A box already on screen gets no new map signal, so the note must be rewritten here, after
    // the new pause is stored.
    sayWhen(gtk_widget_get_mapped(notice_.get()));
    gtk_widget_show(notice_.get());
}

void PageStoppedNotice::sayWhen(bool padShown) {
    gtk_label_set_text(GTK_LABEL(note_), pageStoppedNote(pauseSeconds_, padShown).c_str());
}

void PageStoppedNotice::hide() { gtk_widget_hide(notice_.get()); }

} // namespace tav
