#include "recipes/IconFetcher.hpp"

#include "platform/RequestDeadline.hpp"
#include "recipes/RecipeText.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdkmm/wrap_init.h>
#include <glibmm/init.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <cstring>

namespace tav {
namespace {

constexpr gsize kChunk = 64 * 1024;

const char* sniffedType(const std::string& bytes) {
    auto startsWith = [&](const char* magic, std::size_t length) {
        return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8)) return "png";
    if (startsWith("\xff\xd8\xff", 3)) return "jpeg";
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6)) return "gif";
    if (startsWith("\0\0\1\0", 4)) return "ico";
    if (startsWith("BM", 2)) return "bmp";
    if (startsWith("RIFF", 4) && bytes.size() >= 12 && bytes.compare(8, 4, "WEBP") == 0) return "webp";
    // SVG is text: an optional BOM, XML prolog, comments or doctype, then an <svg> element near the start.
    const std::string head = bytes.substr(0, 4096);
    const auto firstTag = head.find_first_not_of(" \t\r\n\xef\xbb\xbf");
    if (firstTag != std::string::npos && head[firstTag] == '<' && head.find("<svg") != std::string::npos) {
        return "svg";
    }
    return nullptr;
}

std::uint32_t littleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The BMP and ICO loaders grow their buffers to the header sizes and offsets a file claims before they read
// on, so a few bytes could make them ask for gigabytes. The whole file is at hand: a header that claims more
// than the file is refused.
bool bmpHeaderFits(const std::string& bytes) {
    if (bytes.size() < 18) return false;
    const std::uint32_t infoBytes = littleEndian32(bytes, 14);
    const std::uint64_t infoEnd = 14 + std::uint64_t(infoBytes);
    if (infoEnd > bytes.size() || littleEndian32(bytes, 10) > bytes.size()) return false;
    // The colour count claims the palette's length; the small core header has none.
    if (infoBytes < 36) return true;
    return infoEnd + std::uint64_t(littleEndian32(bytes, 46)) * 4 <= bytes.size();
}

bool icoEntriesFit(const std::string& bytes) {
    if (bytes.size() < 6) return false;
    const std::size_t count = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8;
    if (6 + 16 * count > bytes.size()) return false;
    for (std::size_t entry = 6; entry < 6 + 16 * count; entry += 16) {
        const std::uint64_t end = std::uint64_t(littleEndian32(bytes, entry + 12)) + littleEndian32(bytes, entry + 8);
        if (end > bytes.size()) return false;
    }
    return true;
}

} // namespace

IconPicture wrapPicture(GdkPixbuf* owned) {
    // Without gdkmm's wrappers registered, Glib::wrap cannot make a Gdk::Pixbuf and gives null.
    static const bool registered = [] {
        Glib::init();
        Gdk::wrap_init();
        return true;
    }();
    (void)registered;
    return owned ? Glib::wrap(owned) : IconPicture();
}

IconPicture decodeIconPicture(const std::string& bytes, int maxSide) {
    const char* type = sniffedType(bytes);
    if (!type) return {};
    if (std::strcmp(type, "bmp") == 0 && !bmpHeaderFits(bytes)) return {};
    if (std::strcmp(type, "ico") == 0 && !icoEntriesFit(bytes)) return {};
    const auto loader = GRef<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type(type, nullptr));
    if (!loader) return {}; // no loader installed for this format
    struct Fit {
        int maxSide;
        bool vector;
    } fit{maxSide, std::strcmp(type, "svg") == 0};
    // Called with the header's claimed size, before the loader allocates any pixels.
    g_signal_connect(loader.get(), "size-prepared",
                     G_CALLBACK(+[](GdkPixbufLoader* self, int width, int height, Fit* fit) {
                         if (!fit->vector && std::int64_t(width) * height > kMaxClaimedIconPixels) {
                             // A zero size makes every loader stop before it allocates.
                             gdk_pixbuf_loader_set_size(self, 0, 0);
                             return;
                         }
                         if (width <= fit->maxSide && height <= fit->maxSide) return;
                         const double scale = static_cast<double>(fit->maxSide) / std::max(width, height);
                         gdk_pixbuf_loader_set_size(self, std::max(1, static_cast<int>(width * scale)),
                                                    std::max(1, static_cast<int>(height * scale)));
                     }),
                     &fit);
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
    if (!written || !closed) return {};
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    return pixbuf ? wrapPicture(GDK_PIXBUF(g_object_ref(pixbuf))) : IconPicture();
}

struct SoupIconFetcher::Request {
    SoupIconFetcher* owner;
    Done done;
    RequestDeadline deadline{double(owner->limits_.timeoutSeconds)};
    GRef<GInputStream> stream;
    std::string data;

    // The last step of every request: hand the outcome to the caller and go.
    void finish(bool complete) {
        IconPicture picture;
        if (complete) picture = decodeIconPicture(data, owner->limits_.maxSide);
        Done callback = std::move(done);
        delete this;
        callback(picture);
    }

    void readNext() {
        g_input_stream_read_bytes_async(
            stream.get(), kChunk, G_PRIORITY_DEFAULT, deadline.cancellable(),
            [](GObject* source, GAsyncResult* result, gpointer self) {
                auto* request = static_cast<Request*>(self);
                const GBytesBox bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, nullptr));
                if (!bytes) return request->finish(false);
                gsize size = 0;
                const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
                if (size == 0) return request->finish(true);
                if (request->data.size() + size > request->owner->limits_.maxBytes) return request->finish(false);
                request->data.append(chunk, size);
                request->readNext();
            },
            this);
    }
};

SoupIconFetcher::SoupIconFetcher(Limits limits)
    : limits_(limits),
      session_(GRef<SoupSession>::adopt(soup_session_new())) {}

SoupIconFetcher::~SoupIconFetcher() { soup_session_abort(session_.get()); }

bool SoupIconFetcher::fetch(const std::string& address, Done done) {
    // Never through GIO files: gvfs would follow smb:, sftp: and the like.
    if (!isHttpURL(address)) return false;
    const auto message = GRef<SoupMessage>::adopt(soup_message_new(SOUP_METHOD_GET, address.c_str()));
    if (!message) return false;

    auto* request = new Request{this, std::move(done)};
    soup_session_send_async(
        session_.get(), message.get(), G_PRIORITY_DEFAULT, request->deadline.cancellable(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            auto* request = static_cast<Request*>(self);
            request->stream =
                GRef<GInputStream>::adopt(soup_session_send_finish(SOUP_SESSION(source), result, nullptr));
            if (!request->stream) return request->finish(false);
            request->readNext();
        },
        request);
    return true;
}

} // namespace tav
