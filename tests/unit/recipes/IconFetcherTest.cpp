// Icon downloads against a loopback server on the main context (no display): pictures arrive, and
// everything that is not a picture, too large (in bytes or in claimed pixels), too slow or not http(s) gives
// nothing; the peak memory of a decode is read from the kernel.
#include "recipes/IconFetcher.hpp"
#include "recipes/WorkspaceIconImage.hpp"

#include "IconTestSupport.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>

using namespace tav;
using tav::test::LoopbackServer;
using tav::test::runUntil;

namespace {

// done is kept apart from picture because a failed download also calls back, with an empty
// picture. Without it, a failure and a callback that has not come yet would look alike.
struct Outcome {
    bool done = false;
    IconPicture picture;
};

// Pairs a loopback server with a fetcher whose limits are small enough to be reached quickly.
class IconDownload : public testing::Test {
  protected:
    // Turns the asynchronous fetch into a plain call: it starts the download, then runs the main
    // loop until the callback has filled in the outcome. The callback writes to a local variable,
    // so the function has to wait for it before returning. An address that fetch() refuses fails
    // the test here, so such addresses are tested without this helper.
    Outcome download(SoupIconFetcher& fetcher, const std::string& address) {
        Outcome outcome;
        EXPECT_TRUE(fetcher.fetch(address, [&](IconPicture p) {
            outcome.done = true;
            outcome.picture = p;
        }));
        EXPECT_TRUE(runUntil([&] { return outcome.done; }, 15));
        return outcome;
    }

    LoopbackServer server;
    // The 64 KiB limit applies to the downloaded body, while maxSide is the longest side of the
    // finished picture, to which larger ones are scaled down.
    SoupIconFetcher fetcher{SoupIconFetcher::Limits{.maxBytes = 64 * 1024, .timeoutSeconds = 1, .maxSide = 64}};
};

// The status says 404 and the type says plain text, yet the body is a PNG and that decides. The
// longer side goes from 256 to 64, a quarter, so the height goes from 128 to 32 and the
// proportions are kept.
TEST_F(IconDownload, DecodesAPictureWhateverTheStatusAndScalesItDown) {
    server.serve("/icon.png", LoopbackServer::Response{
                                  .status = 404, .contentType = "text/plain", .body = tav::test::pngBytes(256, 128)});
    const Outcome outcome = download(fetcher, server.url("/icon.png"));
    ASSERT_TRUE(outcome.picture);
    EXPECT_EQ(outcome.picture->get_width(), 64);
    EXPECT_EQ(outcome.picture->get_height(), 32);
}

struct RefusedCase {
    const char* name;
    std::string body;
};

class IconDownloadRefuses : public IconDownload, public testing::WithParamInterface<RefusedCase> {};

// The response claims image/png for each body, so a refusal has to come from the bytes or their
// number and not from the content type.
TEST_P(IconDownloadRefuses, GivesNoPicture) {
    server.serve("/icon", LoopbackServer::Response{.contentType = "image/png", .body = GetParam().body});
    EXPECT_FALSE(download(fetcher, server.url("/icon")).picture);
}

// Oversized starts with a complete small PNG and grows past 64 KiB through its padding, so length
// is what is wrong with it. TruncatedPng keeps 40 bytes: the 8-byte signature and the 25-byte
// header chunk fit, so the size is readable but the pixels are missing. Xpm is picture data in a
// format that is not accepted.
INSTANTIATE_TEST_SUITE_P(
    Bodies, IconDownloadRefuses,
    testing::Values(RefusedCase{"HtmlPage", "<!DOCTYPE html><html><body>Not found</body></html>"},
                    RefusedCase{"Empty", ""},
                    RefusedCase{"Oversized", tav::test::pngBytes(8, 8) + std::string(100 * 1024, '\0')},
                    RefusedCase{"TruncatedPng", tav::test::pngBytes(32, 32).substr(0, 40)},
                    RefusedCase{"Xpm", "/* XPM */\nstatic char * x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};"}),
    [](const auto& info) { return std::string(info.param.name); });

// Encodes a plain picture with gdk-pixbuf's own writer; type is its format name, such as "bmp" or
// "ico". The buffer is allocated by gdk-pixbuf and freed here after the copy. If saving fails, the
// result is an empty string.
std::string savedAs(const char* type, int width, int height) {
    IconPicture picture = tav::test::solidPicture(width, height);
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(picture->gobj(), &buffer, &size, type, nullptr, nullptr);
    std::string bytes(buffer ? buffer : "", size);
    g_free(buffer);
    return bytes;
}

// A 2 x 2 BMP whose info header says it is `headerBytes` long.
std::string bmpClaimingHeaderBytes(std::uint32_t headerBytes) {
    std::string bytes = savedAs("bmp", 2, 2);
    // The file header of a BMP takes 14 bytes, and the info header after it begins with its own
    // length as four little-endian bytes. For 0xff0000ff the loop writes ff, 00, 00, ff at offsets
    // 14 to 17 and leaves the rest of the file intact.
    for (int i = 0; i < 4; ++i)
        bytes[14 + i] = char(headerBytes >> (8 * i) & 0xff);
    return bytes;
}

// A 2 x 2 one-bit BMP whose palette is said to hold `colours` entries; it holds two.
std::string palettedBmp(std::uint32_t colours) {
    // Writes a number as four bytes, lowest first, whatever the byte order of the machine; 70
    // becomes 46 00 00 00 in hexadecimal.
    auto le32 = [](std::uint32_t v) {
        return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24 & 0xff)};
    };
    // The file size is 14 bytes of file header, 40 of info header, 8 of palette and 8 of pixels,
    // 70 in all. The pixels start after the first three parts, at 62.
    std::string bytes = "BM" + le32(70) + le32(0) + le32(62);
    // The fields must follow the order of the BMP info header: its length, width, height, one
    // plane and one bit per pixel, no compression, 8 bytes of pixels, the resolution twice, then
    // the colour count. The explicit length 4 is needed because the literal contains null bytes.
    bytes += le32(40) + le32(2) + le32(2) + std::string("\x01\x00\x01\x00", 4) + le32(0) + le32(8) + le32(2835) +
             le32(2835) + le32(colours) + le32(0);
    bytes += le32(0x000000) + le32(0xffffff);        // black, white
    bytes += std::string("\x40\0\0\0\x80\0\0\0", 8); // two rows, padded to four bytes
    return bytes;
}

// A 4 x 3 ICO whose one picture is said to lie at `offset` (none: where it is).
std::string icoWithEntryAt(std::optional<std::uint32_t> offset) {
    std::string bytes = savedAs("ico", 4, 3);
    // An ICO starts with a 6-byte header, and the offset of the picture is 12 bytes into the first
    // directory entry, hence position 18. Without an offset the loop condition fails at once and
    // the file stays as it was saved.
    for (int i = 0; offset && i < 4; ++i)
        bytes[18 + i] = char(*offset >> (8 * i) & 0xff);
    return bytes;
}

// Describes a picture by what its header claims, which may differ greatly from what the file
// holds.
struct ClaimCase {
    const char* name;
    // Made when the case runs, not when every test of the program starts.
    std::function<std::string()> bytes;
    // The decoded size, or nothing when the picture must be refused.
    std::optional<std::pair<int, int>> size;
};

// googletest finds this overload through the namespace of the type and prints the case name;
// otherwise it would dump the raw bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* out) { *out << c.name; }

class IconClaims : public testing::TestWithParam<ClaimCase> {};

// Calls the decoder directly, without a server, with 512 as the longest side of the result.
TEST_P(IconClaims, AreDecodedFittedOrRefusedFromTheHeader) {
    const IconPicture picture = decodeIconPicture(GetParam().bytes(), 512);
    // ASSERT stops the test on a mismatch, so the size below is read only when the case has one.
    ASSERT_EQ(bool(picture), GetParam().size.has_value());
    if (picture) {
        EXPECT_EQ(picture->get_width(), GetParam().size->first);
        EXPECT_EQ(picture->get_height(), GetParam().size->second);
    }
}

// A claim of 2048 x 2048 is 4194304 pixels and still decoded. The refused PNG, JPEG and large BMP
// claims exceed that: 2049 x 2048 gives 4196352, 100000 x 50 gives 5000000 and 3000 x 2000 gives
// 6000000. The valid small BMP and ICO files sit beside their altered twins to show that the
// changed field, not the format, causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Pictures, IconClaims,
    testing::Values(
        ClaimCase{"SmallPngAsItIs", [] { return tav::test::pngBytes(48, 32); }, std::pair{48, 32}},
        ClaimCase{"PngAtTheCapIsScaled", [] { return tav::test::claimedPng(2048, 2048); }, std::pair{512, 512}},
        ClaimCase{"PngJustOverTheCap", [] { return tav::test::claimedPng(2049, 2048); }, std::nullopt},
        ClaimCase{"TinyPngClaimingEightThousandSquare", [] { return tav::test::claimedPng(8000, 8000); }, std::nullopt},
        ClaimCase{"LongThinPng", [] { return tav::test::claimedPng(100000, 50); }, std::nullopt},
        ClaimCase{"LargeJpeg", [] { return savedAs("jpeg", 3000, 2000); }, std::nullopt},
        ClaimCase{"LargeBmp", [] { return savedAs("bmp", 3000, 2000); }, std::nullopt},
        ClaimCase{"SmallBmp", [] { return savedAs("bmp", 40, 30); }, std::pair{40, 30}},
        ClaimCase{"BmpHeaderLongerThanItsFile", [] { return bmpClaimingHeaderBytes(0xff0000ff); }, std::nullopt},
        ClaimCase{"PalettedBmp", [] { return palettedBmp(2); }, std::pair{2, 2}},
        ClaimCase{"BmpPaletteLongerThanItsFile", [] { return palettedBmp(0xff00ff00); }, std::nullopt},
        ClaimCase{"SmallIco", [] { return icoWithEntryAt(std::nullopt); }, std::pair{4, 3}},
        ClaimCase{"IcoEntryBeyondItsFile", [] { return icoWithEntryAt(0x64646464); }, std::nullopt},
        ClaimCase{"SvgIsDrawnAtTheFittedSize",
                  [] {
                      // An SVG has no pixels of its own, so its huge claimed size costs nothing if
                      // it is drawn small from the start: 100000 x 50000 fits into 512 x 256.
                      return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="50000">)"
                                         R"(<rect width="100%" height="100%" fill="red"/></svg>)");
                  },
                  std::pair{512, 256}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads one field of the kernel's status text, where a line is the name, a colon, blanks, the
// number and "kB". stoll skips the blanks and stops at the unit. The result is -1 if the field is
// not found, which the callers rule out by requiring a positive first value.
std::int64_t statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
    return -1;
}

// At four bytes a pixel, 8000 x 8000 would take 256000000 bytes, well over the 32 MiB allowed
// here, while the file itself is under 100 KiB. Decoding first and checking afterwards would
// therefore fail the test.
TEST(IconDecoding, AHostileIconCostsNoMoreMemoryThanItsBytes) {
    const std::string hostile = tav::test::claimedPng(8000, 8000);
    ASSERT_LT(hostile.size(), 100u * 1024);
    // Writing 5 resets the process's peak resident size, so the peak below is this decode's own.
    std::ofstream("/proc/self/clear_refs") << "5";
    // The current resident size is the baseline and has to be read after the reset and before the
    // decode; VmHWM then gives the highest value reached since.
    const std::int64_t before = statusKilobytes("VmRSS");
    ASSERT_GT(before, 0);
    EXPECT_FALSE(decodeIconPicture(hostile));
    EXPECT_LT(statusKilobytes("VmHWM") - before, 32 * 1024) << "kilobytes at the peak of decoding";
}

// Resident memory would miss a large block that is reserved but not touched, so this test looks at
// address space. The claims are far above the 512 MiB margin: 0xff0000ff is about 4.3 billion
// bytes, 0x64646464 about 1.7 billion, and the palette count is about 4.3 billion entries.
TEST(IconDecoding, HeadersClaimingGigabytesReserveNothing) {
    for (const std::string& hostile :
         {bmpClaimingHeaderBytes(0xff0000ff), palettedBmp(0xff00ff00), icoWithEntryAt(0x64646464)}) {
        // VmPeak only grows: a reservation of the claimed size would show in it even once freed.
        const std::int64_t before = statusKilobytes("VmPeak");
        ASSERT_GT(before, 0);
        EXPECT_FALSE(decodeIconPicture(hostile));
        EXPECT_LT(statusKilobytes("VmPeak") - before, 512 * 1024) << "kilobytes of address space at the peak";
    }
}

// Uses the default limits instead of the fixture's small ones. The second picture comes from the
// same helper and server, so its success shows that the first was refused for its claimed size; it
// also shows a default longest side of 512.
TEST_F(IconDownload, ATinyDownloadClaimingAHugePictureGivesNothing) {
    SoupIconFetcher standard{SoupIconFetcher::Limits{}};
    server.serve("/huge.png",
                 LoopbackServer::Response{.contentType = "image/png", .body = tav::test::claimedPng(8000, 8000)});
    server.serve("/fine.png",
                 LoopbackServer::Response{.contentType = "image/png", .body = tav::test::claimedPng(1024, 1024)});
    EXPECT_FALSE(download(standard, server.url("/huge.png")).picture);
    const Outcome fine = download(standard, server.url("/fine.png"));
    ASSERT_TRUE(fine.picture);
    EXPECT_EQ(fine.picture->get_width(), 512);
}

TEST_F(IconDownload, ASlowServerRunsOutOfTime) {
    // Accepts connections and never answers.
    GSocketService* silent = g_socket_service_new();
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    // Port 0 lets the system choose a free port; the address really used comes back in bound and
    // is read below.
    GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
    GSocketAddress* bound = nullptr;
    ASSERT_TRUE(g_socket_listener_add_address(G_SOCKET_LISTENER(silent), any, G_SOCKET_TYPE_STREAM,
                                              G_SOCKET_PROTOCOL_TCP, nullptr, &bound, nullptr));
    std::vector<GSocketConnection*> held;
    g_signal_connect(
        silent, "incoming",
        G_CALLBACK(+[](GSocketService*, GSocketConnection* connection, GObject*, gpointer list) -> gboolean {
            // The extra reference keeps the connection open after the handler returns. Without it
            // the connection would be closed, and the client would see an ended connection instead
            // of silence.
            static_cast<std::vector<GSocketConnection*>*>(list)->push_back(
                G_SOCKET_CONNECTION(g_object_ref(connection)));
            return TRUE;
        }),
        &held);
    const int port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));

    // The fetcher gives up after one second. The lower bound of 0.9 leaves some slack and rules
    // out that the download failed at once, for example on a refused connection.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(download(fetcher, "http://127.0.0.1:" + std::to_string(port) + "/icon.png").picture);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The upper bound is download()'s wait: a fetch without a limit would never end against this server.
    EXPECT_GE(seconds, 0.9);

    // The vector holds one reference for each accepted connection, to be given back here.
    for (auto* connection : held)
        g_object_unref(connection);
    g_socket_service_stop(silent);
    g_object_unref(silent);
    g_object_unref(bound);
    g_object_unref(any);
    g_object_unref(loopback);
}

// A false return tells the caller that no download was started, and the callback fails the test if
// it is called all the same. The last address has no scheme at all.
TEST_F(IconDownload, OnlyWebAddressesAreFetched) {
    for (const char* address : {"ftp://127.0.0.1/icon.png", "smb://127.0.0.1/share/icon.png", "file:///etc/hosts",
                                "sftp://127.0.0.1/x", "not an address"}) {
        EXPECT_FALSE(fetcher.fetch(address, [](IconPicture) { ADD_FAILURE() << "no download may finish"; })) << address;
    }
}

// Runs an icon entry against the real fetcher and counts the requests that reach the server. The
// handler captures broken by reference, so one address can fail first and succeed later.
TEST_F(IconDownload, AnEntryDownloadsOnceAndTriesAgainAfterAFailure) {
    bool broken = true;
    server.serve("/a.png", [&](const std::string&, const std::string&) {
        return broken ? LoopbackServer::Response{.status = 500, .body = "oops"}
                      : LoopbackServer::Response{.contentType = "image/png", .body = tav::test::pngBytes(16, 16)};
    });
    auto entry = std::make_shared<WorkspaceIconImage>(IconPicture(), false, &fetcher);
    entry->fetch(server.url("/a.png"), 1);
    // The same address is already on its way, so this call must not send a second request; the hit
    // count below stays at 1.
    entry->fetch(server.url("/a.png"), 1);
    ASSERT_TRUE(runUntil([&] { return !entry->downloading(); }, 15));
    EXPECT_EQ(server.hits("/a.png"), 1);
    // The failure clears the remembered address. If it stayed, the next fetch() of that address
    // would be taken for a repeat and skipped.
    EXPECT_EQ(entry->url, "");

    broken = false;
    entry->fetch(server.url("/a.png"), 1);
    // Waits for the picture itself, since the entry was created without one; the address is kept
    // this time.
    ASSERT_TRUE(runUntil([&] { return bool(entry->image); }, 15));
    EXPECT_EQ(server.hits("/a.png"), 2);
    EXPECT_EQ(entry->url, server.url("/a.png"));
}

} // namespace
