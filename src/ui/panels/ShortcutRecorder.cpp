/*
 * Draws a key combination, or a prompt in its place, inside a rounded box. The setters and the two
 * recording calls change the state and queue a redraw; on_draw() later reads that state and gets
 * its words from text(). The value and the recording flag are independent, so starting to record
 * does not clear the combination. Key presses are not interpreted here: the owner passes in the
 * result through setValue().
 */
#include "ui/panels/ShortcutRecorder.hpp"

#include "controls/ImageOperations.hpp"
#include "platform/GOwned.hpp"
#include "platform/KeyboardLayout.hpp"
#include "platform/Localization.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"

#include <gtk/gtk.h>
#include <pangomm/layout.h>

#include <cmath>

namespace tav {

namespace {

void setColor(const Cairo::RefPtr<Cairo::Context>& cr, const GdkRGBA& c) {
    cr->set_source_rgba(c.red, c.green, c.blue, c.alpha);
}

} // namespace

ShortcutRecorder::ShortcutRecorder() {
    set_can_focus(true);
    add_events(Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK);
}

void ShortcutRecorder::setValue(std::optional<HotKeyCombination> value) {
    value_ = value;
    queue_draw();
}

void ShortcutRecorder::beginRecording() {
    recording_ = true;
    grab_focus();
    queue_draw();
}

void ShortcutRecorder::endRecording() {
    recording_ = false;
    queue_draw();
}

void ShortcutRecorder::setTintColor(const GdkRGBA& color) {
    tint_ = color;
    queue_draw();
}
void ShortcutRecorder::setBackgroundColor(const GdkRGBA& color) {
    background_ = color;
    queue_draw();
}
void ShortcutRecorder::setBorderColor(const GdkRGBA& color) {
    border_ = color;
    queue_draw();
}

std::string ShortcutRecorder::label(HotKeyCombination combination) {
    const KeyboardLayout* layout = KeyboardLayout::current();
    const auto keysym = layout ? layout->keysym(combination.keyCode) : std::nullopt;
    // With no layout, or no keysym for the key in it, the label is the key's US name.
    if (!keysym) return std::string(MacKeyCodes::usName(combination.keyCode));
    const GChars text(gtk_accelerator_get_label(*keysym, ModifierFlags::gdkModifiers(combination.carbonModifiers)));
    return text ? text.get() : "";
}

std::string ShortcutRecorder::text() const {
    // A held combination wins over both prompts, even while recording.
    if (value_) return label(*value_);
    return recording_ ? localized("Type Shortcut") : localized("Record Shortcut");
}

bool ShortcutRecorder::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const double w = get_allocated_width(), h = get_allocated_height();
    // The half-pixel inset puts the 1-wide border on whole pixels, so it stays sharp.
    roundedRectPath(cr, {0.5, 0.5, w - 1, h - 1}, 8);
    setColor(cr, background_);
    // Keeps the path, which the border stroke below uses again.
    cr->fill_preserve();
    setColor(cr, recording_ ? tint_ : border_);
    cr->set_line_width(recording_ ? 2 : 1);
    cr->stroke();

    auto layout = create_pango_layout(text());
    Pango::FontDescription font = get_style_context()->get_font();
    // An absolute size is in device units, so the text does not grow with the font resolution and
    // still fits the fixed height.
    font.set_absolute_size(16 * PANGO_SCALE);
    layout->set_font_description(font);
    int tw = 0, th = 0;
    layout->get_pixel_size(tw, th);
    GdkRGBA fg;
    gtk_style_context_get_color(get_style_context()->gobj(), GTK_STATE_FLAG_NORMAL, &fg);
    // The prompt is drawn fainter than a real combination.
    if (!value_) fg.alpha *= 0.6;
    setColor(cr, fg);
    cr->move_to((w - tw) / 2, (h - th) / 2);
    layout->show_in_cairo_context(cr);
    return true;
}

} // namespace tav
