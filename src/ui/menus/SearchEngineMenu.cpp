#include "ui/menus/SearchEngineMenu.hpp"

#include "recipes/IndexPageHost.hpp"
#include "state/IndexPageStore.hpp"

#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>

namespace tav {

SearchEngineMenu::SearchEngineMenu(IndexPageStore& store, IndexPageHost& indexPage, std::string imageDir)
    : store_(store),
      indexPage_(indexPage),
      imageDir_(std::move(imageDir)) {}

Glib::RefPtr<Gdk::Pixbuf> SearchEngineMenu::imageFor(const SearchEngineInfo& engine) {
    if (auto it = imageCache_.find(engine.icon); it != imageCache_.end()) return it->second;
    const std::string path = Glib::build_filename(imageDir_, engine.id + "-Icon.png");
    if (!Glib::file_test(path, Glib::FILE_TEST_IS_REGULAR)) return {};
    // An unreadable picture leaves the engine without one; why is not shown.
    GdkPixbuf* loaded = gdk_pixbuf_new_from_file_at_scale(path.c_str(), 18, 18, false, nullptr);
    if (!loaded) return {};
    auto image = Glib::wrap(loaded);
    imageCache_[engine.icon] = image;
    return image;
}

void SearchEngineMenu::rebuild(std::vector<SearchEngineInfo> engines) {
    searchEngineInfos_ = std::move(engines);
    for (std::size_t tag = 0; tag < searchEngineInfos_.size(); ++tag) {
        const SearchEngineInfo& engine = searchEngineInfos_[tag];
        auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0));
        if (auto image = imageFor(engine)) box->pack_start(*Gtk::manage(new Gtk::Image(image)), Gtk::PACK_SHRINK);
        box->pack_start(*Gtk::manage(new Gtk::Label("  " + engine.name)), Gtk::PACK_SHRINK);
        auto* item = Gtk::manage(new Gtk::MenuItem());
        item->add(*box);
        item->signal_activate().connect([this, tag] { selectEngine(tag); });
        append(*item);
    }
    show_all();
}

void SearchEngineMenu::selectEngine(std::size_t tag) {
    if (tag >= searchEngineInfos_.size()) return;
    store_.setSearchEngine(searchEngineInfos_[tag].id);
    indexPage_.injectIndexPagePrefs("");
}

} // namespace tav
