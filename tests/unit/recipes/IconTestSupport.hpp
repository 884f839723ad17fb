#pragma once
// Pictures and a recording fetcher for the icon tests.
#include "recipes/IconFetcher.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <cstdint>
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

// A valid grey PNG of the given size whose rows are all black: deflate makes it tiny however large it claims
// to be, as a hostile icon would be.
inline std::string claimedPng(std::uint32_t width, std::uint32_t height) {
    auto crc32 = [](const std::string& bytes) {
        std::uint32_t crc = 0xffffffffu;
        for (unsigned char byte : bytes) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xffffffffu;
    };
    auto be32 = [](std::uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(std::uint32_t(data.size())) + type + data + be32(crc32(type + data));
    };

    GZlibCompressor* zlib = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_ZLIB, 9);
    const std::string row(width + 1, '\0'); // filter byte, then the grey samples
    std::string deflated;
    std::string out(1 << 16, '\0');
    for (std::uint32_t y = 0; y < height; ++y) {
        const bool last = y + 1 == height;
        gsize offset = 0;
        GConverterResult result;
        do {
            gsize read = 0, written = 0;
            result =
                g_converter_convert(G_CONVERTER(zlib), row.data() + offset, row.size() - offset, out.data(), out.size(),
                                    last ? G_CONVERTER_INPUT_AT_END : G_CONVERTER_NO_FLAGS, &read, &written, nullptr);
            offset += read;
            deflated.append(out.data(), written);
        } while (result != G_CONVERTER_ERROR && (offset < row.size() || (last && result != G_CONVERTER_FINISHED)));
    }
    g_object_unref(zlib);

    const std::string header = be32(width) + be32(height) + std::string{8, 0, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", deflated) + chunk("IEND", "");
}

// Downloads nothing: every icon stays the one the store draws itself.
class NoIconFetcher final : public IconFetcher {
  public:
    bool fetch(const std::string&, Done) override { return false; }
};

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
