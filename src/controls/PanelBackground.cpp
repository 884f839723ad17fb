#include "controls/PanelBackground.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

void paintPanelBackground(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h, double cornerRadius,
                          bool composited, bool dark) {
    cr->save();
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->set_source_rgba(0, 0, 0, 0);
    cr->paint();
    if (composited) {
        const double r = std::min(cornerRadius, std::min(w, h) / 2);
        cr->begin_new_sub_path();
        cr->arc(w - r, r, r, -M_PI / 2, 0);
        cr->arc(w - r, h - r, r, 0, M_PI / 2);
        cr->arc(r, h - r, r, M_PI / 2, M_PI);
        cr->arc(r, r, r, M_PI, 3 * M_PI / 2);
        cr->close_path();
    } else {
        cr->rectangle(0, 0, w, h);
    }
    const double shade = (dark ? 40 : 236) / 255.0;
    cr->set_source_rgba(shade, shade, shade, composited ? 0.85 : 1);
    cr->fill();
    cr->restore();
}

} // namespace tav
