/*
 * Builds the settings panel's widgets once and refills them for one workspace on request. The
 * constructor lays out the widgets and wires the title button; setup() loads the model's state,
 * the icon and the theme colours and assigns the FlatButtons' click handlers, so those buttons do
 * nothing useful until it has run. A click runs an action, and the ConfigMenuEffect it returns
 * goes to apply(), which reports a close through events_ and updates the buttons the effect names.
 * The preferences button instead pops up a menu, holds the outside-click pause meanwhile, and
 * reports the menu's start and end through events_.
 */
#include "ui/settings/ConfigMenuView.hpp"

#include "controls/ImageOperations.hpp"
#include "controls/MenuPopup.hpp"
#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"
#include "platform/OutsideClickPause.hpp"
#include "platform/Resources.hpp"
#include "recipes/IconStore.hpp"
#include "recipes/WorkspaceIconImage.hpp"
#include "ui/settings/WorkspacePreferencesMenu.hpp"

#include <gdk/gdk.h>
#include <glibmm/main.h>

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

constexpr int iconSide = 40;
constexpr int buttonHeight = 28;
constexpr int switchWidth = 72;
constexpr int switchHeight = 50;

// The hibernate switch: a pill with its knob right while awake. Drawn in its own colours, never tinted.
std::optional<Image> switchImage(bool on, bool dark) {
    return Image::drawn({36, 20}, [on, dark](const Cairo::RefPtr<Cairo::Context>& cr) {
        cr->begin_new_sub_path();
        // Angles grow clockwise because y points down: this arc runs from the bottom over the left
        // side to the top, and the next from the top over the right side to the bottom. Cairo
        // joins the two with the straight top edge, and close_path adds the bottom one.
        cr->arc(10, 10, 9, M_PI / 2, 3 * M_PI / 2);
        cr->arc(26, 10, 9, -M_PI / 2, M_PI / 2);
        cr->close_path();
        if (on)
            cr->set_source_rgba(0.30, 0.85, 0.39, 1);
        else if (dark)
            cr->set_source_rgba(0.35, 0.35, 0.35, 1);
        else
            cr->set_source_rgba(0.75, 0.75, 0.75, 1);
        cr->fill();
        // The fill above emptied the path, so the knob starts a new one. It shares the centre of
        // the pill's end, and its radius of 7.5 inside 9 leaves a rim of 1.5.
        cr->arc(on ? 26 : 10, 10, 7.5, 0, 2 * M_PI);
        cr->set_source_rgba(1, 1, 1, 1);
        cr->fill();
    });
}

void bell(const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->move_to(8, 22);
    cr->curve_to(10, 19, 9, 8, 16, 8);
    cr->curve_to(23, 8, 22, 19, 24, 22);
    cr->close_path();
    cr->fill();
    // The clapper, a circle below the body. It is filled separately, after the body's fill has
    // cleared the path, so no line joins the two.
    cr->arc(16, 24.5, 2.5, 0, 2 * M_PI);
    cr->fill();
}

// A bell, struck through while only badges show. Black on clear: the button tints it.
std::optional<Image> bellImage(bool on) {
    return Image::drawn({32, 32}, [on](const Cairo::RefPtr<Cairo::Context>& cr) {
        cr->set_source_rgba(0, 0, 0, 1);
        bell(cr);
        if (!on) {
            cr->set_line_width(2.5);
            cr->set_line_cap(Cairo::LINE_CAP_ROUND);
            cr->move_to(7, 7);
            cr->line_to(25, 27);
            cr->stroke();
        }
    });
}

// The glyphs of the four switches, black on clear in a 32-point square: the button tints them, so a switch
// that is on shows its glyph and title in the accent colour.
enum class SwitchGlyph { sound, notifications, mobile, autoRefresh };

std::optional<Image> switchGlyph(SwitchGlyph glyph) {
    return Image::drawn({18, 18}, [glyph](const Cairo::RefPtr<Cairo::Context>& cr) {
        // The shapes below use 32-unit coordinates on an 18-point image. The scale of 0.5625 also
        // applies to strokes, so a line width of 2.5 comes out at about 1.4 points.
        cr->scale(18.0 / 32, 18.0 / 32);
        cr->set_source_rgba(0, 0, 0, 1);
        cr->set_line_width(2.5);
        cr->set_line_cap(Cairo::LINE_CAP_ROUND);
        switch (glyph) {
        case SwitchGlyph::sound:
            cr->move_to(4, 12);
            cr->line_to(10, 12);
            cr->line_to(17, 5);
            cr->line_to(17, 27);
            cr->line_to(10, 20);
            cr->line_to(4, 20);
            cr->close_path();
            cr->fill();
            // Two quarter circles around the speaker's front edge form the sound waves. Each is
            // stroked before the next begins; otherwise cairo would connect the end of one to the
            // start of the other.
            cr->arc(17, 16, 6, -M_PI / 4, M_PI / 4);
            cr->stroke();
            cr->arc(17, 16, 11, -M_PI / 4, M_PI / 4);
            cr->stroke();
            break;
        case SwitchGlyph::notifications:
            bell(cr);
            break;
        case SwitchGlyph::mobile:
            roundedRectPath(cr, Rect{9, 3, 14, 26}, 3);
            cr->stroke();
            cr->arc(16, 25, 1.5, 0, 2 * M_PI);
            cr->fill();
            break;
        case SwitchGlyph::autoRefresh:
            // Sweeps 330 degrees clockwise, from -60 to 270, and ends at the top at (16, 6). The
            // triangle that follows is centred on that height and points right into the 30-degree
            // gap, as the arrow head.
            cr->arc(16, 16, 10, -M_PI / 3, 3 * M_PI / 2);
            cr->stroke();
            cr->move_to(16, 1);
            cr->line_to(22, 6);
            cr->line_to(16, 11);
            cr->close_path();
            cr->fill();
            break;
        }
    });
}

Rgba accentColor(Gtk::Widget& widget) {
    Gdk::RGBA colour;
    // Takes the theme's selection colour, and a fixed blue when the theme does not define that
    // name.
    if (widget.get_style_context()->lookup_color("theme_selected_bg_color", colour))
        return {colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha()};
    return {0.2, 0.45, 0.9, 1};
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright it appears. It runs from 0 for black to 1 for white, and alpha is ignored.
double luminance(const Rgba& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// The accent as the ink of a control that is on. The theme's own accent (a deep blue in Adwaita's dark look) can
// nearly vanish on the accent's wash over the panel, so it is moved toward white in the dark look, toward black
// in the light one, until it reads at 4.5:1 there.
Rgba accentInk(const Rgba& accent, bool dark) {
    // The ground the ink is measured against: 22% accent over an assumed panel grey of 40 or 236.
    // The 0.22 matches the alpha of the active switch colour set in setup(); change both together,
    // or the contrast is worked out for a ground that is not drawn.
    const double shade = (dark ? 40 : 236) / 255.0;
    auto washed = [&](double c) { return c * 0.22 + shade * 0.78; };
    const double ground = luminance({washed(accent.red), washed(accent.green), washed(accent.blue), 1});
    const double toward = dark ? 1 : 0;
    // Tries the accent unchanged first, then mixes in 5% more white or black per step, so the
    // result stays as close to the theme's colour as the contrast allows.
    for (double t = 0; t < 1; t += 0.05) {
        auto mix = [&](double c) { return c + (toward - c) * t; };
        const Rgba ink{mix(accent.red), mix(accent.green), mix(accent.blue), 1};
        const double l = luminance(ink);
        // The WCAG contrast ratio, lighter over darker. For a white accent in the dark look the
        // washed ground is a grey of about 0.34 with luminance 0.096, and 1.05 / 0.146 is about
        // 7.2, so white is returned at the first step.
        if ((std::max(l, ground) + 0.05) / (std::min(l, ground) + 0.05) >= 4.5) return ink;
    }
    // Reached when no mixed step was enough: plain white in the dark look, plain black in the
    // light one.
    return {toward, toward, toward, 1};
}

// A switch: its glyph above its title, the title smaller than a button's so four fit in a row.
void setUpSwitch(FlatButton& button, const std::string& title, SwitchGlyph glyph) {
    button.set_size_request(switchWidth, switchHeight);
    button.set_can_focus(false);
    button.setTitle(title);
    // Starts from the button's own font so that family and weight stay the theme's; only the size
    // is replaced. An absolute size is in device units, not points, so it does not follow the font
    // resolution.
    Pango::FontDescription font = button.get_style_context()->get_font();
    font.set_absolute_size(11 * PANGO_SCALE);
    button.setFont(font);
    button.setImage(switchGlyph(glyph));
    button.setImagePosition(ImagePosition::imageAbove);
    button.setCornerRadius2({6, 6, 6, 6});
    // Makes the button keep its state between clicks. The handlers wired in setup() depend on
    // this, since they pass isOn() to the model as the new value.
    button.setMomentary(false);
}

// The common look of the strip and footer buttons. With an image, only the image is shown, resized
// inside an inset of 6; without one, the title is the face, which is how the single-character
// buttons work.
void setUpButton(FlatButton& button, int width, const std::string& title, std::optional<Image> image = {}) {
    button.set_size_request(width, buttonHeight);
    button.set_can_focus(false);
    button.setTitle(title);
    if (image) {
        button.setImage(std::move(image));
        button.setImagePosition(ImagePosition::imageOnly);
        button.setIconShouldResize(true);
        button.setIconInset(6);
    }
    button.setCornerRadius2({6, 6, 6, 6});
}

} // namespace

// The model is built from parts_, not from the argument, which has been moved from by then. That
// works because parts_ is declared before model_ in the class; members are initialised in
// declaration order, whatever the order written here.
ConfigMenuView::ConfigMenuView(Parts parts)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      controlButtonsView(Gtk::ORIENTATION_HORIZONTAL, 0),
      parts_(std::move(parts)),
      model_(parts_.store, parts_.seams, parts_.tooltip) {
    set_border_width(12);

    padIcon.set_size_request(iconSide, iconSide);
    // Left-aligned and cut with an ellipsis; the cap of 24 characters on the natural width keeps a
    // long title from widening the panel, whose window is sized from its natural width.
    for (Gtk::Label* label : {&padTitle, &padSubtitle}) {
        label->set_xalign(0);
        label->set_ellipsize(Pango::ELLIPSIZE_END);
        label->set_max_width_chars(24);
    }
    padTitle.get_style_context()->add_class("title");
    padSubtitle.set_opacity(0.7);
    titles_.set_valign(Gtk::ALIGN_CENTER);
    titles_.pack_start(padTitle, Gtk::PACK_SHRINK);
    titles_.pack_start(padSubtitle, Gtk::PACK_SHRINK);
    header_.pack_start(padIcon, Gtk::PACK_SHRINK);
    header_.pack_start(titles_, Gtk::PACK_EXPAND_WIDGET);
    padTitleButton.set_relief(Gtk::RELIEF_NONE);
    padTitleButton.set_can_focus(false);
    padTitleButton.add(header_);
    // The title is a plain Gtk::Button, so its handler is connected once here. Connecting it in
    // setup() would add another handler at each opening, whereas the FlatButtons' handlers are
    // assigned there and replace the old ones.
    padTitleButton.signal_clicked().connect([this] { apply(model_.padTitleClicked()); });

    // Toggles: a click flips them before their action reads the new state.
    setUpSwitch(playSoundSwitch, localized("Sound"), SwitchGlyph::sound);
    setUpSwitch(liveNotificationSwitch, localized("Notifications"), SwitchGlyph::notifications);
    setUpSwitch(mobileModeSwitch, localized("Mobile"), SwitchGlyph::mobile);
    setUpSwitch(autoRefreshSwitch, localized("Auto Refresh"), SwitchGlyph::autoRefresh);
    for (FlatButton* toggle : {&playSoundSwitch, &liveNotificationSwitch, &mobileModeSwitch, &autoRefreshSwitch})
        switches_.pack_start(*toggle, Gtk::PACK_EXPAND_WIDGET);
    switches_.set_homogeneous(true);

    setUpButton(goRootButton, 28, "\u2302");
    setUpButton(goBackButton, 28, "", Image::fromFile(resources::path("images/GoLeftTemplate.png")));
    setUpButton(goForwardButton, 28, "", Image::fromFile(resources::path("images/GoRightTemplate.png")));
    setUpButton(refreshButton, 28, "\u21BB");
    setUpButton(openExtButton, 28, "", Image::fromFile(resources::path("images/OpenExternalIcon.png")));
    setUpButton(notificationButton, 28, "", bellImage(true));
    setUpButton(privateModePadBuddon, 28, "\u25D0");
    setUpButton(preferencesButton, 28, "\u22EF");
    setUpButton(setupKeyboardShortcutButton, 28, "\u2318");
    for (FlatButton* button :
         {&goRootButton, &goBackButton, &goForwardButton, &refreshButton, &openExtButton, &notificationButton,
          &privateModePadBuddon, &preferencesButton, &setupKeyboardShortcutButton})
        controlButtonsView.pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
    // The strip takes the buttons' own off colour.
    controlButtonsView.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>& cr) {
            // Read at draw time, so the colour set by the latest setup() is used. The handler is
            // connected ahead of the default one and returns false, so the strip is painted first
            // and its buttons are then drawn on top.
            const Rgba c = preferencesButton.colors().buttonColor;
            cr->set_source_rgba(c.red, c.green, c.blue, c.alpha);
            cr->paint();
            return false;
        },
        false);
    controlButtonsView.set_app_paintable(true);

    setUpButton(removePadButton, 80, localized("Delete"));
    // A starting picture in the light look; setup() supplies the on and off pictures for the
    // current theme. The inset goes back to 0 because the drawn switch already has its own margin.
    setUpButton(offloadPadButton, 44, "", switchImage(true, false));
    offloadPadButton.setIconInset(0);
    footer_.pack_start(removePadButton, Gtk::PACK_SHRINK);
    footer_.pack_end(offloadPadButton, Gtk::PACK_SHRINK);

    pack_start(padTitleButton, Gtk::PACK_SHRINK);
    pack_start(switches_, Gtk::PACK_SHRINK);
    pack_start(controlButtonsView, Gtk::PACK_SHRINK);
    pack_start(footer_, Gtk::PACK_SHRINK);
    show_all();
}

ConfigMenuView::~ConfigMenuView() = default;

// Run this before showing the panel for a workspace. The model is set up first because the actions
// wired below act on the workspace it remembers. Running it again is fine: handlers, colours and
// pictures are assigned, not added.
void ConfigMenuView::setup(const std::string& workspaceID) {
    const ConfigMenuState state = model_.setup(workspaceID);
    padTitle.set_text(state.title);
    padSubtitle.set_text(state.subtitle);

    IconPicture picture;
    // Takes the primary icon if it has a picture, then the secondary one, then the generic icon.
    // If that is empty too, the image is cleared so the previous workspace's icon does not stay.
    for (IconRole role : {IconRole::Primary, IconRole::Secondary}) {
        if (picture) break;
        if (auto icon = parts_.icons.workspaceIcon(workspaceID, role)) picture = icon->image;
    }
    if (!picture) picture = parts_.icons.genericIcon();
    if (picture) {
        // As many pixels as the screen shows in the icon's points, so it stays sharp on a doubled screen.
        const int scale = std::max(1, get_scale_factor());
        auto pixels = picture->scale_simple(iconSide * scale, iconSide * scale, Gdk::INTERP_BILINEAR);
        // The surface carries the scale factor, so at scale 2 the 80-pixel picture is drawn 40
        // points wide. Passing true to the wrapper below hands over the reference created here;
        // without it the surface would never be freed.
        cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(pixels->gobj(), scale, nullptr);
        padIcon.set(Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(surface, true)));
    } else {
        padIcon.clear();
    }

    // Colours are worked out anew at each call, so a theme change shows at the next opening. The
    // raw accent serves as the wash behind a switch, and its contrast-adjusted form as ink.
    const bool dark = isDarkTheme();
    const Rgba theme = dark ? Rgba::white() : Rgba::black();
    const Rgba accentWash = accentColor(*this);
    const Rgba accent = accentInk(accentWash, dark);
    const Rgba off{theme.red, theme.green, theme.blue, 0.08};

    using Action = std::function<ConfigMenuEffect()>;
    // The closures keep bare pointers to the model and the view. They are stored in buttons that
    // are members of this view, next to the model they use.
    ConfigMenuModel* m = &model_;
    // Colours, tooltip, and the action of left and (where it acts the same) right clicks.
    auto wire = [&](FlatButton& button, const std::string& tooltipKey, Action action, bool right,
                    std::optional<Rgba> iconColor, std::optional<Rgba> iconActiveColor) {
        button.setButtonColor(off);
        // On and off share one background here, so an ordinary button shows its state by ink or
        // picture alone. The four switches get a different active background after the wiring.
        button.setButtonActiveColor(off);
        button.setTextColor(theme);
        button.setTextActiveColor(iconActiveColor.value_or(theme));
        // An empty colour leaves the picture untinted, as the hibernate switch needs; its text
        // still falls back to the theme colour.
        button.setIconColor(iconColor);
        button.setIconActiveColor(iconActiveColor);
        // An empty key leaves the tooltip alone. The notification and private-mode buttons pass
        // one because their text depends on the state and is set further down.
        if (!tooltipKey.empty()) button.set_tooltip_text(localized(tooltipKey.c_str()));
        button.onLeftClick = [this, action](FlatButton&, GdkEvent*) { apply(action()); };
        // When right clicks are not wanted the handler is assigned empty, so nothing remains from
        // an earlier call.
        button.onRightClick = right ? button.onLeftClick : FlatButton::Click();
    };
    using PadAction = MainPadActions::PadAction;
    wire(
        removePadButton, "Delete", [m] { return m->deleteWorkspace(); }, false, theme, theme);
    wire(
        offloadPadButton, "Hibernate (Save Memory)", [m] { return m->hibernateWorkspace(); }, false, std::nullopt,
        std::nullopt);
    // isOn() is read inside the closure, at click time. Reading it while wiring would freeze the
    // value the switch had when the panel was filled.
    wire(
        playSoundSwitch, "Sound", [this] { return model_.soundSwitched(playSoundSwitch.isOn()); }, false, theme,
        accent);
    wire(
        liveNotificationSwitch, "Notifications",
        [this] { return model_.notificationsSwitched(liveNotificationSwitch.isOn()); }, false, theme, accent);
    // Shown only: the stored mode is not changed here.
    wire(
        mobileModeSwitch, "Mobile Mode", [] { return ConfigMenuEffect{}; }, false, theme, accent);
    wire(
        autoRefreshSwitch, "Auto Refresh\nPage will auto-refresh when slide in",
        [this] { return model_.autoRefreshSwitched(autoRefreshSwitch.isOn()); }, false, theme, accent);
    wire(
        goRootButton, "Home", [m] { return m->runPadAction(PadAction::goHome); }, true, theme, accent);
    wire(
        goBackButton, "Back", [m] { return m->runPadAction(PadAction::goBack); }, true, theme, accent);
    wire(
        goForwardButton, "Forward", [m] { return m->runPadAction(PadAction::goForward); }, true, theme, accent);
    wire(
        refreshButton, "Refresh", [m] { return m->refreshPad(); }, true, theme, accent);
    wire(
        openExtButton, "Open in External Browser", [m] { return m->runPadAction(PadAction::openExternal); }, true,
        theme, accent);
    wire(
        notificationButton, "", [m] { return m->toggleNotifications(); }, true, theme, accent);
    wire(
        privateModePadBuddon, "", [m] { return m->togglePrivateMode(); }, false, theme, accent);
    // The menu is the whole action, so the empty effect returned makes apply() change nothing.
    wire(
        preferencesButton, "",
        [this] {
            showWorkspacePreferencesMenu();
            return ConfigMenuEffect{};
        },
        true, theme, accent);
    wire(
        setupKeyboardShortcutButton, "", [m] { return m->editShortcut(); }, true, theme, accent);

    // A switch that is on sits on a wash of the accent colour.
    for (FlatButton* toggle : {&playSoundSwitch, &liveNotificationSwitch, &mobileModeSwitch, &autoRefreshSwitch})
        toggle->setButtonActiveColor({accentWash.red, accentWash.green, accentWash.blue, 0.22});
    offloadPadButton.setIconOnImage(switchImage(true, dark));
    offloadPadButton.setIconOffImage(switchImage(false, dark));
    offloadPadButton.setOn(state.awake);
    notificationButton.setIconOnImage(bellImage(true));
    notificationButton.setIconOffImage(bellImage(false));
    notificationButton.setOn(state.notificationOn);
    notificationButton.set_tooltip_text(state.notificationTooltip);
    privateModePadBuddon.setOn(state.privateModeOn);
    privateModePadBuddon.set_tooltip_text(state.privateModeTooltip);
    if (state.playSound) playSoundSwitch.setOn(*state.playSound);
    if (state.liveNotification) liveNotificationSwitch.setOn(*state.liveNotification);
    if (state.mobileMode) mobileModeSwitch.setOn(*state.mobileMode);
    if (state.autoRefresh) autoRefreshSwitch.setOn(*state.autoRefresh);
    // Clears a lit state left from an earlier use. The buttons whose state comes from the model
    // were set above and must stay out of this list.
    for (FlatButton* button :
         {&goRootButton, &goForwardButton, &goBackButton, &refreshButton, &openExtButton, &preferencesButton})
        button->setOn(false);
    // The strip's background is taken from a button's colour in the draw handler, so it must be
    // repainted once the colours have changed.
    controlButtonsView.queue_draw();
}

// Carries out what an action returned. Empty fields leave their button as it is, and a close is
// reported only while a listener is set. The buttons are updated even when the panel closes.
void ConfigMenuView::apply(const ConfigMenuEffect& effect) {
    if (effect.close && events_) events_->closeFromPanel();
    if (effect.awake) offloadPadButton.setOn(*effect.awake);
    if (effect.notificationOn) notificationButton.setOn(*effect.notificationOn);
    if (effect.notificationTooltip) notificationButton.set_tooltip_text(*effect.notificationTooltip);
    if (effect.privateModeOn) privateModePadBuddon.setOn(*effect.privateModeOn);
}

Rect ConfigMenuView::preferencesButtonOnScreen() {
    const Gtk::Allocation a = preferencesButton.get_allocation();
    Rect button{0, 0, double(a.get_width()), double(a.get_height())};
    Gtk::Widget* top = preferencesButton.get_toplevel();
    int x = 0, y = 0;
    // Without a realised top-level window there is no screen position, and the rectangle keeps its
    // size at 0, 0. Otherwise the button's corner is taken relative to the top-level and then to
    // the root: (120, 90) in a window at (300, 200) gives (420, 290).
    if (!top || !top->get_window() || !preferencesButton.translate_coordinates(*top, 0, 0, x, y)) return button;
    int rootX = 0, rootY = 0;
    top->get_window()->get_root_coords(x, y, rootX, rootY);
    button.x = rootX;
    button.y = rootY;
    return button;
}

void ConfigMenuView::showWorkspacePreferencesMenu() {
    const auto& workspaceID = model_.workspaceID();
    if (!workspaceID) return;
    if (!preferencesButton.isOn()) preferencesButton.setOn(true);
    // Reported before the menu pops up, so the listener already knows of it when the menu takes
    // the focus away from the panel.
    if (events_) events_->ownMenuShown(true);
    // While it is up, a click outside the pads only closes it; the click that does may be read after it has
    // gone, as around the application menu.
    parts_.seams.pause.pause(-1);
    // The closing callback and its idle step can run after the view is gone. Both test this watch
    // before touching a member, so the test must stay first in each.
    const LifeToken::Watch alive = alive_.watch();
    auto closed = [this, alive] {
        if (alive.ended()) return;
        parts_.seams.pause.pause(menuClosingPauseSeconds);
        preferencesButton.setOn(false);
        // The focus the menu took comes back (or goes to a window its item opened) only after it has gone.
        Glib::signal_idle().connect_once([this, alive] {
            // Tested again because the view may have been destroyed, or its listener removed,
            // between the menu's closing and this idle call.
            if (alive.ended() || !events_) return;
            events_->ownMenuShown(false);
        });
    };
    // The menu is built anew each time, so its ticks show the store as it is now.
    MenuPopup::popUp(WorkspacePreferencesMenu::build(*workspaceID, parts_.store, parts_.seams.shortcutWindow,
                                                     parts_.seams.userAgentWindow),
                     MenuPlacement::atButtonCorner(preferencesButtonOnScreen()), std::move(closed));
}

} // namespace tav
