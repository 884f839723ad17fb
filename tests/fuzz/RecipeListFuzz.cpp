// libFuzzer target: the downloaded recipe list, merged as the program merges it over a catalogue that holds a
// local recipe and the index page. Whatever the list says, every catalogued recipe keeps an http(s) start
// address, a domain id that is safe as a folder name, an icon address or "favicon", and no control character
// in its user agent; the index page and the kept texts stay as they were.
#include "platform/UserDefaults.hpp"
#include "recipes/IconStore.hpp"
#include "recipes/RecipeStore.hpp"
#include "recipes/RecipeText.hpp"
#include "state/PadInfo.hpp"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct NoDefaults final : tav::UserDefaults {
    tav::StoredData read(std::string_view) const override { return {}; }
    bool setData(std::string_view, std::string_view) override { return false; }
    void remove(std::string_view) override {}
};

tav::PadRecipePtr recipe(const char* id, const char* title, const char* url) {
    auto made = std::make_shared<tav::PadRecipe>();
    made->id = id;
    made->title = title;
    made->rURL = url;
    made->icon = "favicon";
    made->prefUserAgent = "Chrome";
    made->funcGetInitialURL = [url = std::string(url)](const std::string&) { return url; };
    return made;
}

bool hasControl(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NoDefaults defaults;
    auto local = recipe("chat.example", "Chat", "https://chat.example/");
    auto index = recipe(tav::kIndexPageID, "Index", "https://index.example/");
    tav::RecipeStore store(defaults, {.localRecipes = {local, index}});
    store.loadRecipes(); // no asset path: only the local recipes
    store.mergeDownloaded(std::string(reinterpret_cast<const char*>(data), size));

    check(store.rawRecipeJSON.empty() ||
          g_utf8_validate(store.rawRecipeJSON.data(), gssize(store.rawRecipeJSON.size()), nullptr));
    check(index->title == "Index" && index->rURL == "https://index.example/" && index->icon == "favicon");
    check(local->prefUserAgent == "Chrome");
    for (const auto& [id, entry] : store.recipeCache) {
        check(entry->id == id);
        if (entry == index) continue;
        check(tav::isAcceptableListDomainID(id));
        check(tav::isHttpURL(entry->rURL));
        check(entry->icon == "favicon" || tav::isHttpURL(entry->icon));
        check(!entry->prefUserAgent.empty() && !hasControl(entry->prefUserAgent));
        const std::string start = entry->funcGetInitialURL("");
        check(tav::isHttpURL(start));
        // What the sidebar fetches for a "favicon" icon.
        const std::string favicon = tav::faviconURL(start);
        check(favicon.empty() || tav::isHttpURL(favicon));
        (void)tav::displayNameForDomain(id);
    }
    check(store.mostUsedRecipes().size() <= tav::kMostUsedLimit);
    return 0;
}
