#pragma once
// A box whose children the user reorders by dragging one along the box's axis. During the drag the children
// are hidden and snapshots of them are drawn and moved instead; the real order follows the pointer at once and
// the owner learns the old and new index when the button is released.
#include "controls/ReorderSession.hpp"

#include <cairomm/surface.h>
#include <gtkmm/box.h>
#include <gtkmm/gesturedrag.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tav {

class DraggingStackView : public Gtk::Box {
  public:
    using ReorderFinish = std::function<void(Gtk::Widget& view, std::size_t from, std::size_t to)>;
    using Update = std::function<void(DraggingStackView&, const std::vector<Gtk::Widget*>& order)>;

    explicit DraggingStackView(Gtk::Orientation orientation = Gtk::ORIENTATION_VERTICAL);
    ~DraggingStackView() override;

    bool isEnabled = true;
    ReorderFinish onReorderFinish;
    Update update = &DraggingStackView::defaultUpdate;

    std::vector<Gtk::Widget*> views() const;
    // Moves the children into that order; never removes one (removing a managed child destroys it).
    static void defaultUpdate(DraggingStackView& stack, const std::vector<Gtk::Widget*>& order);

    bool isReordering() const { return bool(session_); }

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    void on_unmap() override;
    // The drag took over the child's press.
    virtual void dragStarted(Gtk::Widget& /*view*/) {}
    // The press of the dragged child ends here: the drag took its release.
    virtual void dragReleased(Gtk::Widget& /*view*/, const GdkEvent* /*event*/) {}

  private:
    struct Snapshot {
        Gtk::Widget* view;
        Cairo::RefPtr<Cairo::ImageSurface> surface;
        Rect frame;
    };
    bool begin(double x, double y);
    void motion(double x, double y);
    void finish(const GdkEvent* event);
    void restore();
    Gtk::Widget* viewAt(double x, double y) const;

    Glib::RefPtr<Gtk::GestureDrag> drag_;
    std::unique_ptr<ReorderSession> session_;
    std::vector<Snapshot> snapshots_;
    std::vector<Gtk::Widget*> startViews_;
    Point press_;
    bool pressed_ = false;
};

} // namespace tav
