#pragma once
// Our shortcut recorder: shows one key combination as menus label it, and while recording shows that it
// waits for keys. Which keys make a combination is decided by the window that owns it.
#include "platform/HotKeyService.hpp"

#include <gdk/gdk.h>
#include <gtkmm/drawingarea.h>

#include <optional>
#include <string>

namespace tav {

class ShortcutRecorder : public Gtk::DrawingArea {
  public:
    ShortcutRecorder();

    std::optional<HotKeyCombination> value() const { return value_; }
    void setValue(std::optional<HotKeyCombination> value);
    void clear() { setValue(std::nullopt); }
    bool recording() const { return recording_; }
    // Takes the focus and waits for keys.
    void beginRecording();
    void endRecording();

    void setTintColor(const GdkRGBA& color);
    void setBackgroundColor(const GdkRGBA& color);
    void setBorderColor(const GdkRGBA& color);

    // What the recorder shows: the combination's label ("Shift+Ctrl+K"), or the prompt while empty.
    std::string text() const;
    static std::string label(HotKeyCombination combination);

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    std::optional<HotKeyCombination> value_;
    bool recording_ = false;
    GdkRGBA tint_{0.2, 0.45, 0.85, 1};
    GdkRGBA background_{0, 0, 0, 0};
    GdkRGBA border_{0, 0, 0, 0};
};

} // namespace tav
