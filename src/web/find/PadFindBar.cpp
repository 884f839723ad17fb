/*
 * A strip of GTK widgets that drives the find controller of one web view. Text reaches the
 * controller by a single path: whatever changes the entry, typing or the page's selection, raises
 * "search-changed", which runs search(). The buttons, the entry's keys and perform() end in the
 * same few methods. Once detach() has cleared the view, the bar can still be shown and hidden but
 * no longer touches a page.
 */
#include "web/find/PadFindBar.hpp"

#include "platform/Localization.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace tav {

namespace {
// With wrap-around, stepping past the last match goes on at the first, and the other way round.
constexpr guint kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

// The swapped connection hands the bar to the callback as its first argument, which is why the
// handlers take only a PadFindBar.
GtkWidget* iconButton(const char* icon, GCallback onClick, PadFindBar* bar) {
    GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
    g_signal_connect_swapped(button, "clicked", onClick, bar);
    return button;
}
} // namespace

PadFindBar::PadFindBar(WebKitWebView* view) : view_(view) {
    // A new widget's reference is floating; sinking it gives bar_ a counted one of its own,
    // whatever container the bar is later put in.
    bar_ = GRef<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4))));
    gtk_widget_set_halign(bar_.get(), GTK_ALIGN_START);
    gtk_widget_set_valign(bar_.get(), GTK_ALIGN_START);
    // Keeps a show_all on a surrounding container from revealing the bar. It also makes show_all
    // on the bar itself do nothing, so the children are shown one by one below.
    gtk_widget_set_no_show_all(bar_.get(), TRUE);
    entry_ = gtk_search_entry_new();
    gtk_box_pack_start(GTK_BOX(bar_.get()), entry_, FALSE, FALSE, 0);
    g_signal_connect(entry_, "search-changed", G_CALLBACK(+[](GtkSearchEntry* entry, PadFindBar* self) {
                         self->search(gtk_entry_get_text(GTK_ENTRY(entry)));
                     }),
                     this);
    g_signal_connect_swapped(entry_, "activate", G_CALLBACK(+[](PadFindBar* self) { self->next(); }), this);
    g_signal_connect_swapped(entry_, "stop-search", G_CALLBACK(+[](PadFindBar* self) { self->hide(); }), this);
    gtk_box_pack_start(GTK_BOX(bar_.get()),
                       iconButton("go-up-symbolic", G_CALLBACK(+[](PadFindBar* self) { self->previous(); }), this),
                       FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar_.get()),
                       iconButton("go-down-symbolic", G_CALLBACK(+[](PadFindBar* self) { self->next(); }), this), FALSE,
                       FALSE, 0);
    GtkWidget* done = gtk_button_new_with_label(localized("Done").c_str());
    g_signal_connect_swapped(done, "clicked", G_CALLBACK(+[](PadFindBar* self) { self->hide(); }), this);
    gtk_box_pack_start(GTK_BOX(bar_.get()), done, FALSE, FALSE, 0);
    gtk_widget_show(entry_);
    gtk_widget_show_all(entry_);
    // Only the list is freed here; the widgets in it belong to the bar.
    const GBox<GList, g_list_free> children(gtk_container_get_children(GTK_CONTAINER(bar_.get())));
    for (GList* c = children.get(); c; c = c->next)
        gtk_widget_show(GTK_WIDGET(c->data));
}

PadFindBar::~PadFindBar() {
    // The handlers carry a raw pointer to this object, and the entry lives in the bar, so they are
    // cut before the bar is destroyed.
    g_signal_handlers_disconnect_by_data(entry_, this);
    gtk_widget_destroy(bar_.get());
}

void PadFindBar::show() {
    visible_ = true;
    gtk_widget_show(bar_.get());
    gtk_widget_grab_focus(entry_);
}

void PadFindBar::hide() {
    visible_ = false;
    gtk_widget_hide(bar_.get());
    if (!view_) return;
    // Ending the search takes the match highlights off the page, which then gets the keyboard
    // back.
    webkit_find_controller_search_finish(webkit_web_view_get_find_controller(view_));
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void PadFindBar::search(const std::string& text) {
    if (!view_) return;
    WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
    // Clearing the field ends the search instead of looking for an empty text; G_MAXUINT leaves
    // the number of matches uncapped.
    if (text.empty())
        webkit_find_controller_search_finish(finder);
    else
        webkit_find_controller_search(finder, text.c_str(), kFindOptions, G_MAXUINT);
}

void PadFindBar::next() {
    // The controller has no text before its first search, so there is nothing to step through yet.
    if (view_ && webkit_find_controller_get_search_text(webkit_web_view_get_find_controller(view_)))
        webkit_find_controller_search_next(webkit_web_view_get_find_controller(view_));
}

void PadFindBar::previous() {
    if (view_ && webkit_find_controller_get_search_text(webkit_web_view_get_find_controller(view_)))
        webkit_find_controller_search_previous(webkit_web_view_get_find_controller(view_));
}

void PadFindBar::useSelection() {
    if (!view_) return;
    // The page's selection is only reachable from script; the answer fills the field, which searches.
    auto entryRef = std::make_unique<GWeakRef>();
    // The answer comes after this call has returned, when the entry may be gone. The weak
    // reference then yields null; it sits on the heap because the callback takes it over and frees
    // it.
    g_weak_ref_init(entryRef.get(), entry_);
    webkit_web_view_evaluate_javascript(
        view_, "window.getSelection().toString()", -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<GWeakRef> entryRef(static_cast<GWeakRef*>(data));
            const auto value = GRef<JSCValue>::adopt(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
            const auto entry = GRef<GtkWidget>::adopt(static_cast<GtkWidget*>(g_weak_ref_get(entryRef.get())));
            // A failed script leaves the field alone, but an empty selection is still a string: it
            // clears the field and so ends the search.
            if (value && entry && jsc_value_is_string(value.get())) {
                const GChars text(jsc_value_to_string(value.get()));
                gtk_entry_set_text(GTK_ENTRY(entry.get()), text.get());
            }
            g_weak_ref_clear(entryRef.get());
        },
        entryRef.release());
}

void PadFindBar::perform(int tag) {
    switch (tag) {
    case 1:
        show();
        break;
    case 2:
        next();
        break;
    case 3:
        previous();
        break;
    case 7:
        // Shown first, so the field already has the focus when the selection arrives.
        show();
        useSelection();
        break;
    case 11:
        hide();
        break;
    default:
        break;
    }
}

void PadFindBar::detach() { view_ = nullptr; }

} // namespace tav
