#include "ui/panels/AddRecipeWindow.hpp"

#include "controls/RoundedWindowShape.hpp"
#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"

#include <cmath>

namespace tav {

namespace {

void roundedPath(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, double radius) {
    radius = std::min({radius, width / 2, height / 2});
    cr->begin_new_sub_path();
    cr->arc(width - radius, radius, radius, -M_PI / 2, 0);
    cr->arc(width - radius, height - radius, radius, 0, M_PI / 2);
    cr->arc(radius, height - radius, radius, M_PI / 2, M_PI);
    cr->arc(radius, radius, radius, M_PI, 3 * M_PI / 2);
    cr->close_path();
}

} // namespace

AddRecipeWindow::AddRecipeWindow() {
    set_title(localized("Favourite"));
    set_decorated(false);
    set_keep_above(true);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    set_app_paintable(true);
    if (auto visual = get_screen()->get_rgba_visual(); visual && get_screen()->is_composited())
        gtk_widget_set_visual(GTK_WIDGET(gobj()), visual->gobj());
    keepRoundedShape(*this, kCornerRadius);
}

bool AddRecipeWindow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const double width = get_allocated_width(), height = get_allocated_height();
    cr->save();
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->set_source_rgba(0, 0, 0, 0);
    cr->paint();
    roundedPath(cr, width, height, kCornerRadius);
    if (isDarkTheme())
        cr->set_source_rgba(40 / 255.0, 40 / 255.0, 40 / 255.0, 0.92);
    else
        cr->set_source_rgba(236 / 255.0, 236 / 255.0, 236 / 255.0, 0.92);
    cr->fill();
    cr->restore();
    return Gtk::Window::on_draw(cr);
}

} // namespace tav
