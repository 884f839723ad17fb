#pragma once
// Downloads service icons. Only http and https addresses are fetched, with caps on size, time and image
// dimensions, and only image formats are decoded.
#include "platform/GOwned.hpp"

#include <gdkmm/pixbuf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

typedef struct _SoupSession SoupSession;

namespace tav {

using IconPicture = Glib::RefPtr<Gdk::Pixbuf>;

// Takes over one reference of a C pixbuf (null stays null). Works before any GTK start-up, as in tests.
IconPicture wrapPicture(GdkPixbuf* owned);

class IconFetcher {
  public:
    // Called once, on the main thread; a null picture means the download or the decoding failed.
    using Done = std::function<void(IconPicture)>;

    virtual ~IconFetcher() = default;
    // Returns false (and never calls done) when the address is not one that may be fetched.
    virtual bool fetch(const std::string& address, Done done) = 0;
};

// One libsoup session on the main context for every icon download.
class SoupIconFetcher : public IconFetcher {
  public:
    struct Limits {
        std::size_t maxBytes = 2 * 1024 * 1024;
        unsigned timeoutSeconds = 20;
        int maxSide = 512;
    };

    explicit SoupIconFetcher(Limits limits);
    ~SoupIconFetcher() override;
    SoupIconFetcher(const SoupIconFetcher&) = delete;
    SoupIconFetcher& operator=(const SoupIconFetcher&) = delete;

    bool fetch(const std::string& address, Done done) override;

  private:
    struct Request;
    Limits limits_;
    GRef<SoupSession> session_;
};

// Most formats decode at the size their header claims before any scaling, so a small file claiming a huge
// picture would cost its full size in memory: such pictures are refused from the header alone.
inline constexpr std::int64_t kMaxClaimedIconPixels = 2048 * 2048;

// A picture from bytes in PNG, JPEG, GIF, ICO, BMP, WebP (when its loader is installed) or SVG, told apart by
// their first bytes; anything larger than maxSide is scaled down to fit. Null for anything else, and for a
// raster picture claiming more than kMaxClaimedIconPixels (SVG is drawn at the fitted size).
IconPicture decodeIconPicture(const std::string& bytes, int maxSide = 512);

} // namespace tav
