// PDF pads with a document written by cairo at test time: opening once per address, a file that is not a
// PDF, the title from the file name, and the first page drawn to the pad's width in a real window.
#include "web/pdf/PadPDFView.hpp"
#include "support/MainLoop.hpp"
#include "support/TempDir.hpp"
#include "support/WebPadFixture.hpp"
#include "web/pad/WebContentFactory.hpp"

#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/widget.h>

using namespace tav;
using namespace tav::test;

namespace {

// A one-page A4 document whose top-left quarter is black.
void writePdf(const std::string& path) {
    // The size is in points, so the page is A4 and the rectangle of 297 by 421 covers half of each
    // side.
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595, 842);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, 297, 421);
    cairo_fill(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing completes the file on disk, so a test can open the path as soon as this function
    // returns.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// The path must be absolute, or GLib gives back null instead of an address. Characters an address
// cannot hold are escaped: "my report.pdf" ends as "my%20report.pdf".
std::string uriOf(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string text = uri;
    g_free(uri);
    return text;
}

class PadPDFViewTest : public testing::Test, public WebPadFixture<> {
  protected:
    TempDir folder;
    // Declared after folder because its initializer calls it. The space in the name makes the
    // title test prove that escapes are decoded.
    std::string pdf = folder.file("my report.pdf");

    void SetUp() override { writePdf(pdf); }
};

TEST_F(PadPDFViewTest, OpensOncePerAddressAndReportsTheLoad) {
    PadPDFView view(host, "pad-1");
    EXPECT_EQ(view.padTitle(), std::nullopt);
    view.load(uriOf(pdf));
    // Checked without running the main loop, so the load has to be reported before load() returns.
    EXPECT_EQ(host.finished, std::vector<std::string>{"pad-1"});
    EXPECT_EQ(view.padURL(), uriOf(pdf));
    EXPECT_EQ(view.padTitle(), "my report.pdf") << "the escaped file name, decoded";
    EXPECT_EQ(view.pageCount(), 1);

    view.load(uriOf(pdf));
    EXPECT_EQ(host.finished.size(), 1u) << "the open address is not opened again";
    EXPECT_TRUE(view.padIsResponsive());
    EXPECT_FALSE(view.padCanGoBack());
}

TEST_F(PadPDFViewTest, FileThatIsNotAPdfLeavesTheViewEmpty) {
    writeFile(folder.file("broken.pdf"), "not a document");
    PadPDFView view(host, "pad-1");
    // Both ways to fail are tried on one view: a file with the wrong contents, then a path with no
    // file.
    view.load(uriOf(folder.file("broken.pdf")));
    view.load(uriOf(folder.file("missing.pdf")));
    EXPECT_TRUE(host.finished.empty());
    EXPECT_EQ(view.padURL(), std::nullopt);
    EXPECT_EQ(view.padTitle(), std::nullopt);
    EXPECT_EQ(view.pageCount(), 0);
}

TEST_F(PadPDFViewTest, DroppedDocumentIsShownWhileThePadKeepsItsAddress) {
    const std::string other = folder.file("other.pdf");
    writePdf(other);
    PadPDFView view(host, "pad-1");
    view.load(uriOf(pdf));
    // Showing another document must not touch padURL(), and neither must the failed attempt after
    // it.
    EXPECT_TRUE(view.showDocument(uriOf(other)));
    EXPECT_FALSE(view.showDocument(uriOf(folder.file("missing.pdf"))));
    EXPECT_EQ(view.padURL(), uriOf(pdf));
}

TEST_F(PadPDFViewTest, FirstPageIsDrawnToThePadsWidth) {
    WebContentFactory factory(environment(), nullptr);
    auto content = factory.makeContent(PadContentKind::pdf, "pad-1", "__LOCAL__my report.pdf", false);
    ASSERT_NE(dynamic_cast<PadPDFView*>(content.get()), nullptr);
    content->load(uriOf(pdf));

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(content->widget()->gobj()));
    gtk_widget_show_all(window);
    // GTK gives the widget its size only once the main loop runs, and the scale of the page
    // depends on that width.
    ASSERT_TRUE(runUntil([&] { return gtk_widget_get_allocated_width(GTK_WIDGET(content->widget()->gobj())) == 400; }));
    runFor(0.5);

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300);
    cairo_t* cr = cairo_create(image);
    gtk_widget_draw(GTK_WIDGET(content->widget()->gobj()), cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    auto pixel = [&](int x, int y) {
        // The stride counts bytes, so the row is found before the cast to 32-bit pixels. RGB24
        // leaves the top byte undefined, hence the mask.
        const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
    };
    // The page is 400 wide on screen, so its black quarter ends near x 200.
    EXPECT_EQ(pixel(20, 20), 0x000000u);
    // At 400/595 the black area is about 200 by 283 pixels, so (190, 250) lies just inside it and
    // (220, 20) just outside.
    EXPECT_EQ(pixel(190, 250), 0x000000u);
    EXPECT_EQ(pixel(220, 20), 0xffffffu);
    cairo_surface_destroy(image);
    gtk_widget_destroy(window);
}

} // namespace
