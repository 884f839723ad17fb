#include "controls/PanelBackground.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

void paintPanelBackground(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, double radius,
                          bool composited, bool dark) {
    cr->save();
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->set_source_rgba(0, 0, 0, 0);
    cr->paint();
    if (composited) {
        const double r = std::min(radius, std::min(width, height) / 2);
        cr->begin_new_sub_path();
        cr->arc(width - r, r, r, -M_PI / 2, 0);
        cr->arc(width - r, height - r, r, 0, M_PI / 2);
        cr->arc(r, height - r, r, M_PI / 2, M_PI);
        cr->arc(r, r, r, M_PI, 3 * M_PI / 2);
        cr->close_path();
    } else {
        cr->rectangle(0, 0, width, height);
    }
    const double grey = dark ? 40 / 255.0 : 236 / 255.0;
    cr->set_source_rgba(grey, grey, grey, composited ? 0.9 : 1);
    cr->fill();
    cr->restore();
}

} // namespace tav
