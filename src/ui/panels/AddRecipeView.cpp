/*
 * Edits one favourite's title and address. configure loads the favourite and must run before each
 * showing; confirm passes the texts on and calls done_ only if they were accepted. The domain ID
 * kept between the two decides which favourite is written.
 */
#include "ui/panels/AddRecipeView.hpp"

#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"
#include "recipes/FavouriteActions.hpp"
#include "state/IndexPageStore.hpp"

namespace tav {

AddRecipeView::AddRecipeView(const IndexPageStore& store, FavouriteActions& actions, std::function<void()> done)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      store_(store),
      actions_(actions),
      done_(std::move(done)) {
    set_border_width(20);
    titleField.set_placeholder_text(localized("Title"));
    addressField.set_placeholder_text(localized("Address"));
    addRecipeButton.setTitle(localized("Save"));
    addRecipeButton.set_size_request(-1, 28);
    addRecipeButton.onLeftClick = [this](FlatButton&, GdkEvent*) { confirm(); };
    refusal.set_line_wrap(true);
    refusal.set_xalign(0);
    // Keeps a show_all on the panel from revealing the label before there is a reason to show.
    refusal.set_no_show_all(true);
    pack_start(titleField, Gtk::PACK_SHRINK);
    pack_start(addressField, Gtk::PACK_SHRINK);
    pack_start(refusal, Gtk::PACK_SHRINK);
    pack_end(addRecipeButton, Gtk::PACK_SHRINK);
}

void AddRecipeView::configure(const std::string& domainID) {
    domainID_ = domainID;
    // A reason left from an earlier showing doesn't belong to this favourite.
    refusal.hide();
    titleField.set_text("");
    addressField.set_text("");
    if (!domainID.empty()) {
        if (const auto favourite = store_.favRecipe(domainID)) {
            titleField.set_text(favourite->title);
            addressField.set_text(favourite->url);
        }
    }
    // Read at each configure, so a theme changed since the last showing takes effect.
    const Rgba text = isDarkTheme() ? Rgba::white() : Rgba::black();
    addRecipeButton.setTextColor(text);
    addRecipeButton.setTextActiveColor(text);
    addRecipeButton.setMomentary(true);
    addRecipeButton.setOn(false);
}

void AddRecipeView::confirm() {
    // Without a domain ID nothing is written and the panel just closes. A refused update returns
    // before done_, leaving the typed text in place to be shortened.
    if (!domainID_.empty() &&
        !actions_.updateFavoriteRecipe(domainID_, titleField.get_text(), addressField.get_text(), "")) {
        refusal.set_text(localized("Not saved: a field holds more than 64 KiB of text."));
        refusal.show();
        return;
    }
    if (done_) done_();
}

} // namespace tav
