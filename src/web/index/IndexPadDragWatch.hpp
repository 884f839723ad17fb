#pragma once
// Watches files dragged over the index pad's engine view: the page shows its drop state while a supported
// file is over it, and a supported file dropped on the page opens in a pad of its own. The engine's own drag
// handling goes on unchanged. The folder holds what only the index pad does.
#include "platform/GOwned.hpp"
#include "web/index/IndexPageDrop.hpp"

#include <functional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkDragContext GdkDragContext;
typedef struct _GtkSelectionData GtkSelectionData;

namespace tav {

class IndexPadDragWatch {
  public:
    struct Actions {
        std::function<void(const std::string& script)> evaluate;
        std::function<void(const std::string& domainID, const std::string& url)> openPad;
    };
    IndexPadDragWatch(GtkWidget* view, Actions actions);
    ~IndexPadDragWatch();
    IndexPadDragWatch(const IndexPadDragWatch&) = delete;
    IndexPadDragWatch& operator=(const IndexPadDragWatch&) = delete;

  private:
    static void dataReceived(GtkWidget*, GdkDragContext* context, int, int, GtkSelectionData* data, unsigned, unsigned,
                             IndexPadDragWatch* self);
    static void left(GtkWidget*, GdkDragContext* context, unsigned, IndexPadDragWatch* self);
    static int dropped(GtkWidget*, GdkDragContext* context, int x, int y, unsigned, IndexPadDragWatch* self);
    void follow(GdkDragContext* context);

    GtkWidget* view_;
    Actions actions_;
    // The drag whose data came last, held so a new drag at the same address is never taken for it.
    GRef<GdkDragContext> context_;
    bool over_ = false;
    DroppedFile file_;
};

} // namespace tav
