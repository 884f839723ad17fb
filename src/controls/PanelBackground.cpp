/*
 * Both fills clear the surface and then lay one grey rounded rectangle on it; they differ only in
 * corner radius and opacity.
 */
#include "controls/PanelBackground.hpp"

#include "controls/ImageOperations.hpp"

namespace tav {

namespace {

void fillPanel(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h, double cornerRadius, double opacity,
               bool dark) {
    cr->save();
    // This operator replaces pixels instead of blending. With the default one, painting at zero
    // alpha would erase nothing.
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->set_source_rgba(0, 0, 0, 0);
    cr->paint();
    roundedRectPath(cr, {0, 0, w, h}, cornerRadius);
    // Gives about 0.16 for dark and 0.93 for light.
    const double shade = (dark ? 40 : 236) / 255.0;
    cr->set_source_rgba(shade, shade, shade, opacity);
    cr->fill();
    cr->restore();
}

} // namespace

void paintPanelBackground(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h, double cornerRadius,
                          bool composited, bool dark) {
    if (composited)
        fillPanel(cr, w, h, cornerRadius, 0.85, dark);
    else
        fillPanel(cr, w, h, 0, 1, dark);
}

void paintRoundedPanel(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h, double cornerRadius, bool dark) {
    fillPanel(cr, w, h, cornerRadius, 0.92, dark);
}

} // namespace tav
