#pragma once
// Shows a page's modal question and hands back what the user answered, later, from the main loop.
#include "web/dialogs/PageDialogContent.hpp"

#include <gdkmm/pixbuf.h>

#include <functional>

typedef struct _GtkWindow GtkWindow;

namespace tav {

class PageDialogPresenter {
  public:
    struct Reply {
        // The first button.
        bool accepted = false;
        // The prompt's field, or the user name.
        std::string text;
        std::string password;
    };
    using Answer = std::function<void(const Reply&)>;
    // Takes the question away unanswered, as one the engine no longer asks: it answers as cancelled, and does
    // nothing once the question was answered.
    using Withdraw = std::function<void()>;

    virtual ~PageDialogPresenter() = default;
    // icon and parent may be null. A question for a parent out of sight waits until it shows; the answer comes
    // exactly once.
    virtual Withdraw present(const PageDialogContent& content, const Glib::RefPtr<Gdk::Pixbuf>& icon, GtkWindow* parent,
                             Answer answer) = 0;
};

} // namespace tav
