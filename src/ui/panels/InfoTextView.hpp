#pragma once
// Holds the read-only text of the info window, 15 points from the top and bottom and 10 from the sides,
// on a clear background so the panel's translucency shows through.
#include "ui/panels/RtfReader.hpp"

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

namespace tav {

class InfoTextView final : public Gtk::Box {
  public:
    InfoTextView();

    Gtk::TextView& textView() { return textView_; }
    // Replaces the text with the styled one, all of it in the theme's foreground colour.
    void setText(const RtfText& text);
    std::string plainText() const;
    // Fills the window it is in.
    void pinToSuperview();

  private:
    // A text longer than the window scrolls instead of growing it.
    Gtk::ScrolledWindow scroller_;
    Gtk::TextView textView_;
};

} // namespace tav
