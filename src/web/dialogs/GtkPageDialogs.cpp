#include "web/dialogs/GtkPageDialogs.hpp"

#include "web/dialogs/DialogPlacement.hpp"

#include <gdk/gdkx.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <sigc++/adaptors/track_obj.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace tav {

namespace {

Gtk::MessageType messageTypeFor(const PageDialogContent& content) {
    switch (content.kind) {
    case PageDialogKind::alert:
        return Gtk::MESSAGE_INFO;
    case PageDialogKind::confirm:
    case PageDialogKind::prompt:
        return Gtk::MESSAGE_WARNING;
    case PageDialogKind::beforeUnload:
    case PageDialogKind::credentials:
        return Gtk::MESSAGE_QUESTION;
    }
    return Gtk::MESSAGE_OTHER;
}

Gtk::Entry* addEntry(Gtk::Box& area, const std::string& text, const std::string& placeholder, bool visible) {
    auto* entry = Gtk::manage(new Gtk::Entry());
    entry->set_size_request(200, 24);
    entry->set_text(text);
    entry->set_placeholder_text(placeholder);
    entry->set_visibility(visible);
    entry->set_activates_default(true);
    area.pack_start(*entry, Gtk::PACK_SHRINK);
    return entry;
}

constexpr int kLineCharacters = 60;

bool hasWordLongerThanALine(const Glib::ustring& text) {
    int run = 0;
    for (const gunichar c : text) {
        run = g_unichar_isspace(c) ? 0 : run + 1;
        if (run > kLineCharacters) return true;
    }
    return false;
}

// A text longer than a line wraps, inside a word too (a page's message may be one long word); at the most
// this many characters wide. Pango's search for a word break costs time by the square of a long word's
// length, so a text that has one breaks between any two characters.
void wrapAnywhere(Gtk::Label& label) {
    label.set_line_wrap(true);
    label.set_line_wrap_mode(hasWordLongerThanALine(label.get_text()) ? Pango::WRAP_CHAR : Pango::WRAP_WORD_CHAR);
    label.set_max_width_chars(kLineCharacters);
}

GdkMonitor* monitorOf(GdkWindow* window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = window ? gdk_display_get_monitor_at_window(display, window) : nullptr;
    if (!monitor) monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    return monitor;
}

// The height left to the message on the parent's monitor: the dialog's title, buttons and fields stay on the
// screen, and a longer message scrolls.
int messageHeightOn(GtkWindow* parent) {
    GdkRectangle area{0, 0, 0, 480};
    if (GdkMonitor* monitor = monitorOf(parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr))
        gdk_monitor_get_workarea(monitor, &area);
    return std::max(60, area.height / 2);
}

// The message's label moves into a box that scrolls once it is taller than `maxHeight`. The box asks for the
// label's natural width: a wrapping label is otherwise given its minimum, a few letters.
void scrollLongMessage(Gtk::Box& area, Gtk::Label& message, int maxHeight) {
    auto* scroller = Gtk::manage(new Gtk::ScrolledWindow());
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_width(true);
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(maxHeight);
    int position = 0;
    for (Gtk::Widget* child : area.get_children()) {
        if (child == &message) break;
        ++position;
    }
    const bool visible = message.get_visible();
    message.reference();
    area.remove(message);
    scroller->add(message);
    message.unreference();
    area.pack_start(*scroller, Gtk::PACK_SHRINK);
    area.reorder_child(*scroller, position);
    scroller->set_visible(visible);
}

// The window manager's frame around the window, once it has framed it; none before.
struct FrameExtents {
    bool framed = false;
    int left = 0, right = 0, top = 0, bottom = 0;
};

FrameExtents frameExtentsOf(GdkWindow* window) {
    GdkAtom type = nullptr;
    gint format = 0, bytes = 0;
    guchar* data = nullptr;
    FrameExtents extents;
    if (gdk_property_get(window, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                         gdk_atom_intern_static_string("CARDINAL"), 0, 4 * 4, FALSE, &type, &format, &bytes, &data) &&
        format == 32 && bytes >= int(4 * sizeof(gulong))) {
        // Left, right, top, bottom, in the screen's pixels.
        const auto* sides = reinterpret_cast<const gulong*>(data);
        const int scale = std::max(1, gdk_window_get_scale_factor(window));
        extents = {true, int(sides[0]) / scale, int(sides[1]) / scale, int(sides[2]) / scale, int(sides[3]) / scale};
    }
    g_free(data);
    return extents;
}

// Over the middle of the pad, inside the work area of the pad's monitor: a pad at the screen's edge would
// otherwise leave part of a wide dialog off the screen. Decided by the dialog's own size and place and the
// frame's extents, not by the frame's geometry: until the window manager has framed the dialog that is the
// bare window's, or the frame's first tiny size.
void centreOver(Gtk::MessageDialog& dialog, const Gdk::Rectangle& pad, DialogMoves& moves) {
    Glib::RefPtr<Gdk::Window> window = dialog.get_window();
    if (!dialog.get_visible() || !window) return;
    const FrameExtents frame = frameExtentsOf(window->gobj());
    int x = 0, y = 0;
    window->get_origin(x, y);
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(dialog.gobj()));
    GdkRectangle area{pad.get_x(), pad.get_y(), pad.get_width(), pad.get_height()};
    if (GdkMonitor* monitor = monitorOf(parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr))
        gdk_monitor_get_workarea(monitor, &area);
    const Point origin =
        dialogOrigin(Rect{double(pad.get_x()), double(pad.get_y()), double(pad.get_width()), double(pad.get_height())},
                     Size{double(window->get_width() + frame.left + frame.right),
                          double(window->get_height() + frame.top + frame.bottom)},
                     Rect{double(area.x), double(area.y), double(area.width), double(area.height)});
    if (moves.ask(origin, Point{double(x - frame.left), double(y - frame.top)}, frame.framed))
        dialog.move(int(origin.x), int(origin.y));
}

void centreOverParent(Gtk::MessageDialog& dialog, DialogMoves& moves) {
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(dialog.gobj()));
    GdkWindow* pad = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    if (!pad || !gtk_widget_get_mapped(GTK_WIDGET(parent))) return;
    GdkRectangle frame;
    gdk_window_get_frame_extents(pad, &frame);
    centreOver(dialog, Gdk::Rectangle(frame.x, frame.y, frame.width, frame.height), moves);
}

// The dialog stands over the middle of its pad, and stays there as the pad takes its size (it maps before it
// has it), slides in or moves, as a sheet of the pad does. A pad closed first leaves no one to ask: the question
// is dismissed.
void attachToParent(Gtk::MessageDialog& dialog, GtkWindow* parent, const std::shared_ptr<DialogMoves>& moves) {
    gtk_window_set_transient_for(GTK_WINDOW(dialog.gobj()), parent);
    dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    const auto centre = [&dialog, moves](GdkEventConfigure* pad) {
        centreOver(dialog, {pad->x, pad->y, pad->width, pad->height}, *moves);
        return false;
    };
    // Ahead of the window's own handler, which ends the signal.
    Glib::wrap(GTK_WIDGET(parent))->signal_configure_event().connect(sigc::track_obj(centre, dialog), false);
    // Looked at again as the dialog takes its size, and as the window manager frames and places it: the dialog
    // takes its own size after it shows (a message's width is known only once laid out), and on a loaded machine
    // the window manager may frame and place it long after the first move. Once placed, only its size counts: the
    // user may have moved it aside.
    dialog.signal_configure_event().connect(
        [&dialog, moves, size = std::make_shared<std::pair<int, int>>()](GdkEventConfigure* event) {
            const bool resized = *size != std::pair{event->width, event->height};
            *size = {event->width, event->height};
            if (resized || !moves->placed()) centreOverParent(dialog, *moves);
            return false;
        },
        false);
    dialog.add_events(Gdk::PROPERTY_CHANGE_MASK);
    dialog.signal_property_notify_event().connect(
        [&dialog, moves](GdkEventProperty* event) {
            if (event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) centreOverParent(dialog, *moves);
            return false;
        },
        false);
    g_signal_connect_object(parent, "destroy", G_CALLBACK(+[](GtkWidget*, GtkDialog* shown) {
                                gtk_dialog_response(shown, GTK_RESPONSE_CANCEL);
                            }),
                            dialog.gobj(), GConnectFlags(0));
}

// Shows the dialog with the keyboard in its first field, when it has one.
void showWithField(Gtk::MessageDialog& dialog, Gtk::Entry* field, DialogMoves& moves) {
    dialog.present();
    // Over where the pad is now: the toolkit's own centring may go by a size the pad had before it took its own.
    centreOverParent(dialog, moves);
    // Only once shown: the toolkit's own choice of a first focus on showing undoes one made before.
    if (field) field->grab_focus();
}

// A pad out of sight (its workspace not in front, or slid out) shows its page's question once it is in: shown at
// once, the question would stand alone on the screen over whichever pad is in front.
void showWithParent(Gtk::MessageDialog& dialog, Gtk::Entry* field, GtkWindow* parent,
                    const std::shared_ptr<DialogMoves>& moves) {
    if (!parent || gtk_widget_get_mapped(GTK_WIDGET(parent))) {
        showWithField(dialog, field, *moves);
        return;
    }
    auto waiting = std::make_shared<sigc::connection>();
    *waiting = Glib::wrap(GTK_WIDGET(parent))
                   ->signal_map()
                   .connect(sigc::track_obj(
                       [&dialog, field, waiting, moves] {
                           waiting->disconnect();
                           showWithField(dialog, field, *moves);
                       },
                       dialog));
}

// The window manager hands the keyboard back to the window a dialog stood over only where that window is an
// ordinary one; a pad (kept above, out of the task bar) is passed over and the keys typed next reach nothing.
// Given back with the time of the input that answered, so the window manager takes it as the user's own step.
void giveKeyboardBack(GtkWindow* parent, guint32 time) {
    if (!parent || !gtk_widget_get_mapped(GTK_WIDGET(parent))) return;
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(parent));
    if (time == GDK_CURRENT_TIME && GDK_IS_X11_DISPLAY(display)) time = gdk_x11_display_get_user_time(display);
    gtk_window_present_with_time(parent, time);
}

} // namespace

GtkPageDialogs::GtkPageDialogs(Glib::RefPtr<Gdk::Pixbuf> applicationIcon)
    : applicationIcon_(std::move(applicationIcon)) {}

PageDialogPresenter::Withdraw GtkPageDialogs::present(const PageDialogContent& content,
                                                      const Glib::RefPtr<Gdk::Pixbuf>& icon, GtkWindow* parent,
                                                      Answer answer) {
    auto dialog = std::make_unique<Gtk::MessageDialog>(content.messageText, false, messageTypeFor(content),
                                                       Gtk::BUTTONS_NONE, true);
    auto moves = std::make_shared<DialogMoves>();
    if (parent) attachToParent(*dialog, parent, moves);
    dialog->set_secondary_text(content.informativeText, false);
    if (const Glib::RefPtr<Gdk::Pixbuf>& shownIcon = icon ? icon : applicationIcon_) {
        auto* image = Gtk::manage(new Gtk::Image(shownIcon->scale_simple(48, 48, Gdk::INTERP_BILINEAR)));
        image->show();
        dialog->set_image(*image);
    }
    for (std::size_t i = 0; i < content.buttons.size(); ++i) {
        auto* button = dialog->add_button(content.buttons[i], i == 0 ? Gtk::RESPONSE_ACCEPT : Gtk::RESPONSE_CANCEL);
        button->set_use_underline(false);
    }
    dialog->set_default_response(Gtk::RESPONSE_ACCEPT);

    Gtk::Box& area = *dialog->get_message_area();
    // The title's label, then the message's.
    std::vector<Gtk::Label*> labels;
    for (Gtk::Widget* child : area.get_children())
        if (auto* label = dynamic_cast<Gtk::Label*>(child)) labels.push_back(label);
    for (Gtk::Label* label : labels)
        wrapAnywhere(*label);
    if (labels.size() >= 2) scrollLongMessage(area, *labels[1], messageHeightOn(parent));
    Gtk::Entry* textEntry = nullptr;
    Gtk::Entry* passwordEntry = nullptr;
    if (content.textField) textEntry = addEntry(area, content.text, "", true);
    if (content.kind == PageDialogKind::credentials) {
        auto* host = Gtk::manage(new Gtk::Label(content.hostLine));
        host->set_use_markup(false);
        host->set_xalign(0);
        wrapAnywhere(*host);
        area.pack_start(*host, Gtk::PACK_SHRINK);
        textEntry = addEntry(area, content.user, content.userPlaceholder, true);
        passwordEntry = addEntry(area, content.password, content.passwordPlaceholder, false);
    }
    area.show_all();

    Gtk::MessageDialog* shown = dialog.get();
    auto answered = std::make_shared<bool>(false);
    shown->signal_response().connect([this, shown, textEntry, passwordEntry, answer, answered](int response) {
        if (*answered) return;
        *answered = true;
        Reply reply;
        reply.accepted = response == Gtk::RESPONSE_ACCEPT;
        if (textEntry) reply.text = textEntry->get_text();
        if (passwordEntry) reply.password = passwordEntry->get_text();
        // Only a dialog that had the keyboard gives it back: one taken away unseen leaves it where the user is.
        const bool hadKeyboard = shown->is_active();
        const guint32 time = gtk_get_current_event_time();
        shown->hide();
        if (hadKeyboard) giveKeyboardBack(gtk_window_get_transient_for(GTK_WINDOW(shown->gobj())), time);
        // Dropped after the signal has returned: the dialog is still emitting it.
        Glib::signal_idle().connect_once([this, alive = alive_.watch(), shown] {
            if (!alive.ended()) std::erase_if(open_, [shown](const auto& held) { return held.get() == shown; });
        });
        answer(reply);
    });
    open_.push_back(std::move(dialog));
    showWithParent(*shown, textEntry, parent, moves);
    return [this, alive = alive_.watch(), shown, answered] {
        if (!alive.ended() && !*answered) shown->response(Gtk::RESPONSE_CANCEL);
    };
}

} // namespace tav
