#pragma once
// The button of panels, prompts, title bars and the sidebar: it draws background, border, icon (own colours
// or tinted through its alpha), an alternate icon, a title and a glow, each with an off and an on colour,
// and animates between the two sets. Clicks are reported only through the closures.
#include "controls/buttons/LayeredButton.hpp"

#include <functional>
#include <string>
#include <variant>

namespace tav {

class FlatButton : public LayeredButton {
  public:
    using Click = std::function<void(FlatButton&, GdkEvent*)>;
    using Value = std::variant<bool, double, std::optional<Rgba>, Rect, Point, std::optional<Image>>;

    explicit FlatButton(Rect frame = {});

    // For views built from a description: the properties from momentary to titleOffset, by these exact names,
    // each as its setter would. False for any other name, and for a value of another type. A colour that cannot
    // be empty takes its default for an empty one.
    bool setProperty(const std::string& name, const Value& value);

    bool momentary() const { return press_.momentary; }
    void setMomentary(bool value);
    double animOnDuration = 0;
    double animOffDuration = 0.1;
    void setGlowRadius(double value);
    void setGlowOpacity(float value);
    // x top left, y top right, width bottom left, height bottom right.
    void setCornerRadius2(Rect radii);
    const std::optional<Rect>& cornerMask() const { return cornerMask_; }
    double borderWidth = 0;
    void setBorderColor(Rgba c);
    void setBorderActiveColor(Rgba c);
    void setButtonColor(Rgba c);
    void setButtonActiveColor(Rgba c);
    void setIconOnImage(std::optional<Image> image);
    const std::optional<Image>& iconOnImage() const { return iconOnImage_; }
    void setIconOffImage(std::optional<Image> image);
    const std::optional<Image>& iconOffImage() const { return iconOffImage_; }
    void setIconShouldResize(bool value);
    bool iconShouldResize() const { return iconShouldResize_; }
    void setIconInset(double value);
    double iconInset() const { return iconInset_; }
    void setIconColor(std::optional<Rgba> c);
    void setIconActiveColor(std::optional<Rgba> c);
    void setIconPadding(double value);
    double iconPadding() const { return iconPadding_; }
    void setIconAltColor(std::optional<Rgba> c);
    void setIconAltActiveColor(std::optional<Rgba> c);
    void setIconAltFrame(Rect frame);
    Rect iconAltFrame() const { return iconAltFrame_; }
    void setTextColor(Rgba c);
    void setTextActiveColor(Rgba c);
    void setTitleOffset(Point offset);
    Point titleOffset() const { return titleOffset_; }
    std::optional<Size> imageOffset;

    const FlatButtonColors& colors() const { return colors_; }

    Click onLeftClick;
    Click onRightClick;
    Click onLeftDoubleClick; // settable; never called

    // ---- platform-like properties (title, font, images and enabled state come with LayeredButton)
    void setFrame(Rect frame);
    Rect frame() const { return frame_; }
    bool isOn() const { return press_.on; }
    bool mouseDown() const { return press_.mouseDown; }

    void setOn(bool on);
    void updateIcon() override;
    void updateAppearance(bool on);

    // How often the icon was rebuilt.
    int iconBuilds() const { return iconBuilds_; }
    // What is on screen now (mid-animation values included).
    Rgba shownBackground() const { return layers_.shown().background; }

  protected:
    FlatButtonLayout arrange(FlatButtonLayoutInput in) const override;
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_enter_notify_event(GdkEventCrossing* event) override;
    bool on_leave_notify_event(GdkEventCrossing* event) override;

    virtual void mouseDownEvent(GdkEventButton* event);
    virtual void rightMouseDownEvent(GdkEventButton* event);
    virtual void mouseUpEvent(GdkEventButton* event);

  private:
    void refreshAppearance() { updateAppearance(press_.on); }
    static double now();

    FlatButtonPress press_;
    FlatButtonColors colors_;
    std::optional<Rect> cornerMask_;
    std::optional<Image> iconOnImage_, iconOffImage_;
    bool iconShouldResize_ = false;
    double iconInset_ = 2;
    double iconPadding_ = 0;
    Rect iconAltFrame_;
    Point titleOffset_;

    // What the icon layers show: the rendered image and its mask (its frame size is iconSize_).
    std::optional<Image> iconShown_;
    bool iconTinted_ = false;
    Rect iconMask_;
    std::optional<Image> altShown_;
    int iconBuilds_ = 0;
};

} // namespace tav
