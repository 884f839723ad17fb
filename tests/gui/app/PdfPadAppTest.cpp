// The real program under Xvfb with a workspace whose pad is a local PDF document written by cairo at test time:
// the pad shows the document's page drawn to its width (read off the screen).
#include "gui/app/StoredWorkspaces.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"

#include <cairo-pdf.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

using namespace tav::test;

namespace {

// An A4 page, white, with its top-left quarter black.
void writePdf(const std::string& path) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595, 842);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, 297, 421);
    cairo_fill(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

TEST(PdfPadApp, ALocalPdfWorkspaceShowsItsPageInThePad) {
    TempDir dir;
    const std::string path = dir.file("report.pdf");
    writePdf(path);
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    writeWorkspaces({{"W1", "p1", uri}}, "W1");
    g_free(uri);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto placed = waitForMainPadSlidIn();
    ASSERT_TRUE(placed);
    const ScreenRect pad = *placed;
    auto count = [&](Rgb colour) {
        return countScreenPixels(pad.x, pad.y, pad.width, pad.height, [colour](const Rgb& p) {
            return p.r == colour.r && p.g == colour.g && p.b == colour.b;
        });
    };
    // Drawn to the pad's width, the page's black quarter is a large block, and white paper surrounds it.
    const int large = pad.width * pad.height / 20;
    EXPECT_TRUE(runUntil(
        [&] {
            return count({0, 0, 0}) > large && count({255, 255, 255}) > large;
        },
        20))
        << "black " << count({0, 0, 0}) << ", white " << count({255, 255, 255}) << " of " << pad.width * pad.height;
}

} // namespace
