#pragma once
// The index page's engine chooser: one item per offered engine, in order; choosing one stores it and sends the
// index page its preferences again, so it shows the new engine.
#include "recipes/SearchEngineInfo.hpp"

#include <gdkmm/pixbuf.h>
#include <gtkmm/menu.h>

#include <map>
#include <string>
#include <vector>

namespace tav {

class IndexPageStore;
class IndexPageHost;

class SearchEngineMenu : public Gtk::Menu {
  public:
    // `imageDir` holds the "<id>-Icon.png" images.
    SearchEngineMenu(IndexPageStore& store, IndexPageHost& indexPage, std::string imageDir);

    // Appends an item per engine; its tag is its index in `searchEngineInfos`.
    void rebuild(std::vector<SearchEngineInfo> engines);
    void selectEngine(std::size_t tag);

    const std::vector<SearchEngineInfo>& searchEngineInfos() const { return searchEngineInfos_; }

  private:
    Glib::RefPtr<Gdk::Pixbuf> imageFor(const SearchEngineInfo& engine);

    IndexPageStore& store_;
    IndexPageHost& indexPage_;
    std::string imageDir_;
    std::vector<SearchEngineInfo> searchEngineInfos_;
    std::map<std::string, Glib::RefPtr<Gdk::Pixbuf>> imageCache_;
};

} // namespace tav
