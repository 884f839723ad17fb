#pragma once
// What a layer-drawn button shows, shared by the flat button and the pad button: the colour of each layer
// (background, border, icon, alternate icon, glow) with its tween between the off and on sets, and the painter
// that draws background, glow, icons, title and border in the layers' order.
#include "controls/Image.hpp"
#include "controls/Rgba.hpp"
#include "controls/buttons/FlatButtonModel.hpp"
#include "platform/Geometry.hpp"

#include <gtkmm/widget.h>
#include <pangomm/fontdescription.h>

#include <array>
#include <optional>
#include <string>

namespace tav {

class ButtonLayers {
  public:
    enum class Layer { background, border, icon, altIcon, glow };

    struct Colors {
        Rgba background = Rgba::clear();
        Rgba border = Rgba::clear();
        std::optional<Rgba> icon;
        std::optional<Rgba> altIcon;
        Rgba glow = Rgba::clear();
    };

    struct Content {
        std::optional<Rect> cornerRadii; // x top left, y top right, width bottom left, height bottom right
        Size cornerFrame;
        const Image* icon = nullptr;
        Rect iconFrame;
        Rect iconMask; // inside iconFrame
        bool iconTinted = true;
        const Image* altIcon = nullptr;
        Rect altIconFrame; // inside iconFrame
        const std::string* title = nullptr;
        Pango::FontDescription font;
        Rect titleFrame;
        double borderWidth = 0;
        double glowRadius = 0;
        float glowOpacity = 0;
    };

    explicit ButtonLayers(Gtk::Widget& widget) : widget_(widget) {}
    ~ButtonLayers() { removeAnimations(); }
    ButtonLayers(const ButtonLayers&) = delete;
    ButtonLayers& operator=(const ButtonLayers&) = delete;

    // Moves the layer's colour to `target` over `duration`, starting from its last target; nothing when the
    // layer already holds it.
    void animate(Layer layer, const Rgba& target, double duration);
    // Ends every tween where its model value is.
    void removeAnimations();
    // Ends the running tweens and moves every layer the appearance names to its colour over `duration`.
    void show(const FlatButtonAppearance& appearance, double duration);
    Rgba text = Rgba{0.5, 0.5, 0.5, 1}; // set at once, never tweened

    // What is on screen now (mid-tween values included); an icon colour never set is none.
    Colors shown() const;

    void paint(const Cairo::RefPtr<Cairo::Context>& cr, const Content& content);

  private:
    using Slots = std::array<std::optional<Rgba>, 5>;
    static const char* key(Layer layer);

    Gtk::Widget& widget_;
    // By layer; the background, border and glow start clear, the icons unset.
    Slots model_{Rgba::clear(), Rgba::clear(), std::nullopt, std::nullopt, Rgba::clear()};
    Slots shown_ = model_;
};

} // namespace tav
