/*
 * Passes WebKit downloads to the download manager and turns its answers into a destination or a
 * cancel. attach listens for new downloads in a context, started hooks each download's question,
 * and decide collects the pad, the suggested name and the parent window for the manager. Contexts
 * are held by weak references, so they can go first.
 */
#include "web/EngineDownloads.hpp"

#include "web/PadWebView.hpp"

#include <webkit2/webkit2.h>

namespace tav {

struct EngineDownloads::Signals {
    static void started(WebKitWebContext*, WebKitDownload* download, EngineDownloads* self) {
        g_signal_connect(download, "decide-destination", G_CALLBACK(decide), self);
    }

    static gboolean decide(WebKitDownload* download, gchar* suggested, EngineDownloads* self) {
        // A download may have no view; the pad id then stays empty, the manager answers with no
        // path, and the download is cancelled.
        WebKitWebView* view = webkit_download_get_web_view(download);
        const PadWebView* pad = view ? PadWebView::fromEngineView(view) : nullptr;
        std::optional<std::string> padID;
        if (pad) padID = pad->padID();
        GtkWindow* parent = nullptr;
        if (view) {
            GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
            if (GTK_IS_WINDOW(top)) parent = GTK_WINDOW(top);
        }
        // The engine waits for the answer; the download is held until it comes.
        g_object_ref(download);
        // Each download asks once; a repeated signal must not open a second question.
        g_signal_handlers_disconnect_by_func(download, reinterpret_cast<gpointer>(decide), self);
        self->manager_.decideDestination(
            padID, suggested ? suggested : "", parent, [download](std::optional<std::string> path) {
                // No path, or one that cannot become a URI, ends in a cancel.
                gchar* uri = path ? g_filename_to_uri(path->c_str(), nullptr, nullptr) : nullptr;
                if (uri) {
                    webkit_download_set_allow_overwrite(download, TRUE);
                    webkit_download_set_destination(download, uri);
                    g_free(uri);
                } else {
                    webkit_download_cancel(download);
                }
                // Gives back the reference taken above, so the manager must answer exactly once.
                g_object_unref(download);
            });
        return TRUE;
    }
};

void EngineDownloads::attach(WebKitWebContext* context) {
    for (const auto& held : contexts_) {
        // g_weak_ref_get returns a strong reference, given back at once since only the address is
        // compared. A context already gone yields null and matches nothing.
        gpointer known = g_weak_ref_get(held.get());
        if (known) g_object_unref(known);
        if (known == context) return;
    }
    // A GWeakRef must not move once initialized; on the heap it stays put while the vector grows.
    auto held = std::make_unique<GWeakRef>();
    g_weak_ref_init(held.get(), context);
    contexts_.push_back(std::move(held));
    g_signal_connect(context, "download-started", G_CALLBACK(Signals::started), this);
}

EngineDownloads::~EngineDownloads() {
    for (const auto& held : contexts_) {
        // The strong reference keeps the context alive while its handlers are disconnected.
        if (gpointer context = g_weak_ref_get(held.get())) {
            g_signal_handlers_disconnect_by_data(context, this);
            g_object_unref(context);
        }
        g_weak_ref_clear(held.get());
    }
}

} // namespace tav
