/*
 * Answers a page's file request with a native GTK file chooser. The view's signal leads to open(),
 * which shows the panel and returns at once; the response arrives later in Pending, which holds
 * the panel and the request meanwhile. Both sides share shown_, set when a panel opens and cleared
 * by its response.
 */
#include "web/dialogs/PageFilePanel.hpp"

#include "platform/GOwned.hpp"
#include "web/permissions/PagePermissions.hpp"

#include <webkit2/webkit2.h>

#include <vector>

namespace tav {

namespace {
// GTK hands over both the list and its strings, so both are freed.
void freeFileNames(GSList* names) { g_slist_free_full(names, g_free); }
using FileNames = GBox<GSList, freeFileNames>;
} // namespace

// Owned by the panel's signal connection and deleted with it.
struct PageFilePanel::Pending {
    GRef<GtkFileChooserNative> panel;
    // Released unanswered, the engine cancels the request.
    GRef<WebKitFileChooserRequest> request;
    // Guards the plain handler pointer below, which may be used only while this has not ended.
    LifeToken::Watch alive;
    PageFilePanel* handler;

    static void response(GtkNativeDialog* dialog, gint response, Pending* p) {
        // A view gone or closed meanwhile drops the answer; releasing the request cancels it.
        if (!p->alive.ended() && !p->handler->viewClosed_()) {
            p->handler->permissions_.filePanelClosed();
            p->handler->shown_ = false;
            if (response == GTK_RESPONSE_ACCEPT) {
                const FileNames files(gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog)));
                // The pointers lead into `files`, which must live until the call below returns.
                // The engine expects the array to end with a null.
                std::vector<const gchar*> paths;
                for (GSList* f = files.get(); f; f = f->next)
                    paths.push_back(static_cast<const gchar*>(f->data));
                paths.push_back(nullptr);
                webkit_file_chooser_request_select_files(p->request.get(), paths.data());
            } else {
                webkit_file_chooser_request_cancel(p->request.get());
            }
        }
        // The panel goes once the signal has been delivered; this record goes with it.
        p->panel.reset();
    }
};

PageFilePanel::PageFilePanel(WebKitWebView* view, PagePermissions& permissions, std::function<bool()> viewClosed)
    : view_(view),
      permissions_(permissions),
      viewClosed_(std::move(viewClosed)) {
    g_signal_connect(view_, "run-file-chooser", G_CALLBACK(runFileChooser), this);
}

PageFilePanel::~PageFilePanel() { disconnect(); }

void PageFilePanel::disconnect() { g_signal_handlers_disconnect_by_data(view_, this); }

int PageFilePanel::runFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, PageFilePanel* self) {
    self->open(request);
    return TRUE;
}

void PageFilePanel::open(WebKitFileChooserRequest* request) {
    if (shown_) return;
    permissions_.filePanelOpened();
    // A view outside any window yields a widget that is not a toplevel; the panel then has no
    // parent.
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    auto panel = GRef<GtkFileChooserNative>::adopt(
        gtk_file_chooser_native_new(nullptr, gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr,
                                    GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(panel.get()), FALSE);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(panel.get()),
                                         webkit_file_chooser_request_get_select_multiple(request));
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
        gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(panel.get()), filter);
    shown_ = true;

    // Taken before the panel is moved into the record, which leaves the local owner empty.
    GtkNativeDialog* shown = GTK_NATIVE_DIALOG(panel.get());
    auto pending = std::make_unique<Pending>(
        Pending{std::move(panel), GRef<WebKitFileChooserRequest>::retain(request), alive_.watch(), this});
    // The connection takes over the released record; its destroy callback deletes it.
    g_signal_connect_data(
        shown, "response", G_CALLBACK(Pending::response), pending.release(),
        +[](gpointer data, GClosure*) { std::unique_ptr<Pending> owned(static_cast<Pending*>(data)); },
        GConnectFlags(0));
    gtk_native_dialog_show(shown);
}

} // namespace tav
