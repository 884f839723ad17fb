#include "web/downloads/EngineDownloads.hpp"

#include "platform/GOwned.hpp"

#include "web/downloads/DownloadLanding.hpp"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

namespace tav {

namespace {

// What the engine said of a download, kept on it: it can end before or after its destination is chosen.
constexpr const char* endedKey = "tav-download-ended";
constexpr const char* failureKey = "tav-download-failure";
constexpr const char* cancelledKey = "tav-download-cancelled";

void recordFailure(WebKitDownload* download, GError* error, gpointer) {
    const bool cancelled = g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    g_object_set_data(G_OBJECT(download), cancelledKey, GINT_TO_POINTER(cancelled));
    g_object_set_data_full(G_OBJECT(download), failureKey, g_strdup(error->message), g_free);
}

void recordEnd(WebKitDownload* download, gpointer) {
    g_object_set_data(G_OBJECT(download), endedKey, GINT_TO_POINTER(1));
}

// The failure to tell: none when the download went well or was cancelled (by the user or by us).
std::optional<std::string> failureToTell(WebKitDownload* download) {
    const auto* failure = static_cast<const char*>(g_object_get_data(G_OBJECT(download), failureKey));
    if (!failure || g_object_get_data(G_OBJECT(download), cancelledKey)) return std::nullopt;
    return std::string(failure);
}

// A download the engine calls finished may still be short of what its response announced.
std::optional<std::string> endedEarly(WebKitDownload* download) {
    WebKitURIResponse* response = webkit_download_get_response(download);
    if (!response) return std::nullopt;
    // A coded body is counted once decoded, so the announced length is not what arrives.
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    const char* coding = headers ? soup_message_headers_get_one(headers, "Content-Encoding") : nullptr;
    if (coding && g_ascii_strcasecmp(coding, "identity") != 0) return std::nullopt;
    return DownloadFailureNotice::endedEarly(webkit_uri_response_get_content_length(response),
                                             webkit_download_get_received_data_length(download));
}

} // namespace

// One download from the chosen destination on: where it is written and whom to tell.
struct EngineDownloads::Flight {
    DownloadLanding landing;
    std::string address;
    LifeToken::Watch owner;
    DownloadFailureNotice* failures;

    // The engine's last word on a download, after "failed" when it failed.
    static void finished(WebKitDownload* download, Flight* flight) {
        std::optional<std::string> failure;
        if (g_object_get_data(G_OBJECT(download), failureKey)) {
            flight->landing.discard();
            failure = failureToTell(download);
        } else if ((failure = endedEarly(download))) {
            flight->landing.discard();
        } else {
            failure = flight->landing.land();
        }
        if (failure && !flight->owner.ended())
            flight->failures->tell(flight->address, flight->landing.target(), *failure);
    }
};

struct EngineDownloads::Signals {
    static void started(WebKitWebContext*, WebKitDownload* download, EngineDownloads* self) {
        g_signal_connect(download, "decide-destination", G_CALLBACK(decide), self);
        g_signal_connect(download, "failed", G_CALLBACK(recordFailure), nullptr);
        g_signal_connect(download, "finished", G_CALLBACK(recordEnd), nullptr);
    }

    static gboolean decide(WebKitDownload* download, gchar* suggested, EngineDownloads* self) {
        WebKitWebView* view = webkit_download_get_web_view(download);
        const RegisteredPad* pad = view ? self->pads_.padOf(view) : nullptr;
        std::optional<std::string> padID;
        if (pad) padID = pad->padID();
        GtkWindow* parent = nullptr;
        if (view) {
            GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
            if (GTK_IS_WINDOW(top)) parent = GTK_WINDOW(top);
        }
        g_signal_handlers_disconnect_by_func(download, reinterpret_cast<gpointer>(decide), self);
        self->manager_.decideDestination(padID, suggested ? suggested : "", parent,
                                         // The engine waits for the answer; the download is held until it comes.
                                         [held = GRef<WebKitDownload>::retain(download), self,
                                          alive = self->alive_.watch()](std::optional<std::string> path) mutable {
                                             if (path && !alive.ended())
                                                 self->writeBeside(held.get(), *path);
                                             else
                                                 webkit_download_cancel(held.get());
                                             held.reset();
                                         });
        return TRUE;
    }
};

void EngineDownloads::writeBeside(WebKitDownload* download, const std::string& path) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    const std::string address = request ? webkit_uri_request_get_uri(request) : "";
    // It failed while the panel was open: nothing to write, but the user chose a place and waits for it.
    if (g_object_get_data(G_OBJECT(download), endedKey)) {
        if (auto failure = failureToTell(download)) failures_.tell(address, path, *failure);
        return;
    }
    std::string refused;
    std::optional<DownloadLanding> landing = DownloadLanding::reserve(path, refused);
    const GChars uri(landing ? g_filename_to_uri(landing->temporary().c_str(), nullptr, nullptr) : nullptr);
    if (!uri) {
        if (landing) landing->discard();
        failures_.tell(address, path, refused.empty() ? "not a file name" : refused);
        webkit_download_cancel(download);
        return;
    }
    // Owned by the download: the engine's signals come as long as it lives, and after this part is gone.
    Flight* flight = std::make_unique<Flight>(Flight{*landing, address, alive_.watch(), &failures_}).release();
    g_object_set_data_full(G_OBJECT(download), "tav-download-flight", flight,
                           [](gpointer data) { std::unique_ptr<Flight> owned(static_cast<Flight*>(data)); });
    g_signal_connect(download, "finished", G_CALLBACK(Flight::finished), flight);
    // Our own empty file is what the engine replaces.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, uri.get());
}

void EngineDownloads::attach(WebKitWebContext* context) {
    for (const auto& held : contexts_) {
        const auto known = GRef<GObject>::adopt(static_cast<GObject*>(g_weak_ref_get(held.get())));
        if (known.get() == G_OBJECT(context)) return;
    }
    auto held = std::make_unique<GWeakRef>();
    g_weak_ref_init(held.get(), context);
    contexts_.push_back(std::move(held));
    g_signal_connect(context, "download-started", G_CALLBACK(Signals::started), this);
}

EngineDownloads::~EngineDownloads() {
    for (const auto& held : contexts_) {
        if (const auto context = GRef<GObject>::adopt(static_cast<GObject*>(g_weak_ref_get(held.get()))))
            g_signal_handlers_disconnect_by_data(context.get(), this);
        g_weak_ref_clear(held.get());
    }
}

} // namespace tav
