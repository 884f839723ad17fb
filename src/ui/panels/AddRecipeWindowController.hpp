#pragma once
// The one favourite panel of the run: shown over the main pad for one favourite, closed by Escape, by
// confirming or by the window losing focus; a fade-out puts it away. Showing is refused while it is shown or
// fading, hiding while it is hidden or fading.
#include "platform/LifeToken.hpp"
#include "ui/panels/AddRecipeView.hpp"
#include "ui/panels/AddRecipeWindow.hpp"

#include <memory>
#include <string>

namespace tav {

class GlobalPrefsStore;
class IndexPageStore;

class AddRecipeWindowController {
  public:
    AddRecipeWindowController(const IndexPageStore& indexPage, const GlobalPrefsStore& prefs,
                              FavouriteActions& actions);
    ~AddRecipeWindowController();
    AddRecipeWindowController(const AddRecipeWindowController&) = delete;
    AddRecipeWindowController& operator=(const AddRecipeWindowController&) = delete;

    void show(const std::string& domainID);
    void hide();

    bool windowShown() const { return windowShown_; }
    bool fading() const { return fading_; }
    AddRecipeWindow& window() { return *addRecipeWin_; }
    AddRecipeView& view() { return *addRecipeView_; }

  private:
    bool keyPressed(GdkEventKey* event);
    void activeChanged();

    const GlobalPrefsStore& prefs_;
    std::unique_ptr<AddRecipeWindow> addRecipeWin_;
    std::unique_ptr<AddRecipeView> addRecipeView_;
    bool windowShown_ = false;
    bool fading_ = false;
    // Losing focus closes the panel only once it has had focus since it was shown; a window manager that
    // refuses focus at first must not close it at once.
    bool beenActive_ = false;
    // Watched by the fade's completion, which may outlive the controller.
    LifeToken alive_;
};

} // namespace tav
