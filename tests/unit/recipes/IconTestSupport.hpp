#pragma once
// Pictures and a recording fetcher for the icon tests.
#include "recipes/IconFetcher.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>
#include <vector>

namespace tav::test {

inline IconPicture solidPicture(int width, int height, guint32 rgba = 0x3366ccff) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    gdk_pixbuf_fill(pixbuf, rgba);
    return tav::wrapPicture(pixbuf);
}

inline std::string pngBytes(int width, int height) {
    IconPicture picture = solidPicture(width, height);
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(picture->gobj(), &buffer, &size, "png", nullptr, nullptr);
    std::string bytes(buffer, size);
    g_free(buffer);
    return bytes;
}

// Records every download asked for; the test finishes them.
class RecordingFetcher : public IconFetcher {
  public:
    bool fetch(const std::string& address, Done done) override {
        addresses.push_back(address);
        pending.push_back(std::move(done));
        return true;
    }
    void finish(std::size_t index, IconPicture picture) {
        Done done = std::move(pending.at(index));
        done(picture);
    }

    std::vector<std::string> addresses;
    std::vector<Done> pending;
};

} // namespace tav::test
