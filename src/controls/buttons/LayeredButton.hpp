#pragma once
// The buttons: the flat button of panels, prompts, title bars and the sidebar, the pad button, the info button
// and the on/off switch. Each keeps its decisions in a model that needs no display (FlatButtonModel,
// PadButtonModel, InfoButtonModel, SwitchModel); the widgets draw through ButtonLayers and report clicks
// through closures.
//
// What the flat button and the pad button share: a drawing area painted through ButtonLayers, with a title,
// an image and an alternate image laid out around each other, and an enabled state. A disabled button is
// dimmed and lets presses through to whatever lies behind it.
#include "controls/Image.hpp"
#include "controls/buttons/ButtonLayers.hpp"
#include "controls/buttons/FlatButtonModel.hpp"

#include <gtkmm/drawingarea.h>
#include <pangomm/fontdescription.h>

#include <optional>
#include <string>

namespace tav {

class LayeredButton : public Gtk::DrawingArea {
  public:
    LayeredButton(const LayeredButton&) = delete;
    LayeredButton& operator=(const LayeredButton&) = delete;

    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    // Without a font of its own the title takes the interface font at kTitleSize.
    void setFont(std::optional<Pango::FontDescription> font);
    Pango::FontDescription titleFont() const;
    static constexpr double kTitleSize = 13;
    void setImage(std::optional<Image> image);
    const std::optional<Image>& image() const { return image_; }
    void setAlternateImage(std::optional<Image> image);
    void setImagePosition(ImagePosition position);
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Rebuilds what the icon layers show from the images, then lays the content out again.
    virtual void updateIcon() = 0;
    void layoutContent();

    // Where the last layout put the icon and the title.
    Rect iconFrame() const { return iconFrame_; }
    Rect titleFrame() const { return titleFrame_; }

  protected:
    // A frame with a size asks for that size; `events` come on top of presses, releases and crossings.
    LayeredButton(Rect frame, Gdk::EventMask events);

    // Places icon and title within the input's bounds, which carries no padding and no title offset.
    virtual FlatButtonLayout arrange(FlatButtonLayoutInput in) const = 0;
    // The content both buttons paint alike: icon frame, title, font and title frame.
    ButtonLayers::Content layeredContent() const;

    void on_size_allocate(Gtk::Allocation& allocation) override;
    void on_realize() override;
    void on_style_updated() override;

    ButtonLayers layers_{*this};
    std::string title_;
    std::optional<Pango::FontDescription> font_;
    Rect frame_;
    std::optional<Image> image_, alternateImage_;
    ImagePosition imagePosition_ = ImagePosition::imageOnly;
    bool enabled_ = true;
    Size iconSize_; // what the layout gives the icon

  private:
    void applyPassThrough();

    Rect iconFrame_, titleFrame_;
    Size allocated_;
};

} // namespace tav
