/*
 * Shows a PDF as one tall drawing inside a scroller that moves only vertically. showDocument,
 * reached from load or from a drop, opens the file and records each page's size in PDF points. The
 * scroller's size allocation turns those sizes into the total height for the current width, and
 * draw walks the same list to place and render the pages. The two loops must agree on scale, gap
 * and skipped pages, or the scroll range no longer matches what is painted.
 */
#include "web/pdf/PadPDFView.hpp"

#include "platform/GOwned.hpp"

#include "web/engine/WebPadServices.hpp"

#include <poppler.h>

namespace tav {

namespace {

// In widget pixels and not scaled with the pages; it also follows the last page, so three pages
// add 24.
constexpr double kPageGap = 8;

} // namespace

PadPDFView::PadPDFView(WebPadHost& host, std::string padID) : host_(host), padID_(std::move(padID)) {
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.add(pages_);
    pages_.signal_draw().connect(sigc::mem_fun(*this, &PadPDFView::draw));
    // The page heights follow the width.
    pages_.signal_size_allocate().connect([this](Gtk::Allocation&) { pages_.queue_draw(); });
    // At width 600, two pages of 612 by 792 points give 2 * (792 * 600 / 612 + 8), about 1568.9,
    // cut to 1568.
    scroller_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
        const double width = allocation.get_width();
        double height = 0;
        for (const auto& [w, h] : pageSizes_)
            if (w > 0) height += h * width / w + kPageGap;
        if (static_cast<int>(height) != pages_.get_height()) pages_.set_size_request(-1, static_cast<int>(height));
    });

    std::vector<Gtk::TargetEntry> targets{Gtk::TargetEntry("text/uri-list")};
    pages_.drag_dest_set(targets, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_COPY);
    pages_.signal_drag_data_received().connect([this](const Glib::RefPtr<Gdk::DragContext>& context, int, int,
                                                      const Gtk::SelectionData& data, guint, guint time) {
        const auto uris = data.get_uris();
        // Only the first dropped address is tried; an empty list or a file that does not open
        // reports the drop as failed.
        const bool shown = !uris.empty() && showDocument(uris.front());
        context->drag_finish(shown, false, time);
    });
    scroller_.show_all();
}

PadPDFView::~PadPDFView() = default;

std::optional<std::string> PadPDFView::padTitle() const {
    if (!padURL_) return std::nullopt;
    // Null for an address that is not a file one, which gives an empty title. A %20 in the address
    // becomes a space here.
    const GChars path(g_filename_from_uri(padURL_->c_str(), nullptr, nullptr));
    if (!path) return std::string();
    return std::string(GChars(g_path_get_basename(path.get())).get());
}

bool PadPDFView::showDocument(const std::string& url) {
    GError* failure = nullptr;
    auto document = GRef<PopplerDocument>::adopt(poppler_document_new_from_file(url.c_str(), nullptr, &failure));
    const GErrorBox error(failure);
    if (!document) return false;
    // Replaced only after the new file has opened, so a failed open keeps the old document
    // together with its sizes.
    document_ = std::move(document);
    pageSizes_.clear();
    for (int i = 0; i < poppler_document_get_n_pages(document_.get()); ++i) {
        const auto page = GRef<PopplerPage>::adopt(poppler_document_get_page(document_.get(), i));
        double width = 0, height = 0;
        poppler_page_get_size(page.get(), &width, &height);
        pageSizes_.emplace_back(width, height);
    }
    // The width may be unchanged, so a new allocation is asked for explicitly to recompute the
    // height.
    scroller_.queue_resize();
    pages_.queue_draw();
    return true;
}

void PadPDFView::load(const std::string& url) {
    // Compared with the pad's address and not with what is shown, so a dropped document stays when
    // the same address is loaded.
    if (padURL_ == url) return;
    if (!showDocument(url)) return;
    // Set before the host is told, so that a host reading padURL or padTitle in that call gets the
    // new values.
    padURL_ = url;
    host_.padLoadFinished(padID_);
}

bool PadPDFView::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const double width = pages_.get_allocated_width();
    cr->set_source_rgb(0.85, 0.85, 0.85);
    cr->paint();
    if (!document_ || width <= 0) return true;
    double top = 0, clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
    cr->get_clip_extents(clipX1, clipY1, clipX2, clipY2);
    for (int i = 0; i < pageCount(); ++i) {
        const auto [pageWidth, pageHeight] = pageSizes_[i];
        if (pageWidth <= 0) continue;
        const double s = width / pageWidth;
        const double height = pageHeight * s;
        // Only the pages in view are rendered.
        if (top + height >= clipY1 && top <= clipY2) {
            const auto page = GRef<PopplerPage>::adopt(poppler_document_get_page(document_.get(), i));
            cr->save();
            cr->translate(0, top);
            cr->rectangle(0, 0, width, height);
            // Poppler paints no paper of its own; without this the grey would show through the
            // page.
            cr->set_source_rgb(1, 1, 1);
            cr->fill();
            // Scaled only after the white rectangle, which is in widget pixels, while Poppler
            // draws in points: a 612 point page at width 306 gets s = 0.5.
            cr->scale(s, s);
            poppler_page_render(page.get(), cr->cobj());
            cr->restore();
        }
        // Pages out of view advance the position too, else later ones would move up.
        top += height + kPageGap;
    }
    return true;
}

} // namespace tav
