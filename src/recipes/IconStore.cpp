/*
 * Keeps the program's pictures: bundled ones loaded at construction, and one shared icon entry for
 * each workspace and role, made on first request. A request picks an address from the main pad or
 * its recipe, and loadIcon decodes it, reads it from disk or hands it to the entry to fetch. The
 * entry is returned straight away, so observers register on it and hear of a picture that arrives
 * later. Settings, theme and pads are reached through the functions in Sources, any of which may
 * be left empty.
 */
#include "recipes/IconStore.hpp"

#include "controls/ThemeHelper.hpp"
#include "platform/GOwned.hpp"
#include "platform/Paths.hpp"
#include "platform/Resources.hpp"
#include "recipes/RecipeStore.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/PadInfo.hpp"

#include <gdk/gdk.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace tav {
namespace {

// Each colour is combined with each place, so these lists give 3 x 6 = 18 files, such as
// StatusBarIconClearR.png. A new entry needs its pictures in the image folder, or construction
// aborts.
constexpr const char* kColours[] = {"Clear", "Yellow", "Red"};
constexpr const char* kPlaces[] = {"R", "L", "BR", "BL", "TR", "TL"};

// Both roles share one cache, so the secondary icon gets a suffix: "ws1" is the primary key and
// "ws1$" the secondary one.
std::string keyFor(const std::string& workspaceID, IconRole role) {
    return role == IconRole::Primary ? workspaceID : workspaceID + "$";
}

// Calling an empty std::function would throw, so a source that was not set gives the fallback.
template <typename T> T valueOr(const std::function<T()>& source, T fallback) { return source ? source() : fallback; }

} // namespace

// The angle is for the right-pointing arrow: 45 for top right, -45 for bottom right, 135 for top
// left, -135 for bottom left. A position with neither flag counts as bottom left.
double hideArrowRotation(PadPosition mainPosition) {
    const bool right = mainPosition.contains(PadPosition::right);
    const bool top = mainPosition.contains(PadPosition::top);
    if (right) return top ? 45 : -45;
    return top ? 135 : -135;
}

// Swaps the path for /favicon.ico and keeps the scheme, host and port, so a page on port 8443 gets
// its icon from port 8443. An address that does not parse or has no host gives an empty text.
std::string faviconURL(const std::string& address) {
    const GUriBox uri(g_uri_parse(address.c_str(), G_URI_FLAGS_ENCODED, nullptr));
    if (!uri) return "";
    const char* host = g_uri_get_host(uri.get());
    if (!host || !*host) return "";
    const GUriBox favicon(g_uri_build(g_uri_get_flags(uri.get()), g_uri_get_scheme(uri.get()),
                                      g_uri_get_userinfo(uri.get()), host, g_uri_get_port(uri.get()), "/favicon.ico",
                                      g_uri_get_query(uri.get()), g_uri_get_fragment(uri.get())));
    const GChars text(g_uri_to_string(favicon.get()));
    return text.get();
}

// Prefers the file's thumbnail and falls back to the theme's icon for its type. The query is
// synchronous, and a file that cannot be queried gives a null picture.
IconPicture fileIconImage(const std::string& fileAddress) {
    if (!g_uri_is_valid(fileAddress.c_str(), G_URI_FLAGS_NONE, nullptr)) return {};
    const auto file = GRef<GFile>::adopt(g_file_new_for_uri(fileAddress.c_str()));
    const auto info = GRef<GFileInfo>::adopt(g_file_query_info(
        file.get(),
        G_FILE_ATTRIBUTE_THUMBNAIL_PATH "," G_FILE_ATTRIBUTE_THUMBNAILING_FAILED "," G_FILE_ATTRIBUTE_STANDARD_ICON,
        G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info) return {};
    IconPicture picture;
    const char* thumbnail = g_file_info_get_attribute_byte_string(info.get(), G_FILE_ATTRIBUTE_THUMBNAIL_PATH);
    const bool valid = !g_file_info_has_attribute(info.get(), G_FILE_ATTRIBUTE_THUMBNAIL_IS_VALID) ||
                       g_file_info_get_attribute_boolean(info.get(), G_FILE_ATTRIBUTE_THUMBNAIL_IS_VALID);
    if (thumbnail && valid) {
        if (GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(thumbnail, nullptr)) picture = wrapPicture(pixbuf);
    }
    // Borrowed from info, so it is not released here and must not outlive info.
    GIcon* icon = G_ICON(g_file_info_get_attribute_object(info.get(), G_FILE_ATTRIBUTE_STANDARD_ICON));
    // Without a display there is no default screen, and the icon theme cannot be used.
    if (!picture && icon && gdk_screen_get_default()) {
        const auto found = GRef<GtkIconInfo>::adopt(
            gtk_icon_theme_lookup_by_gicon(gtk_icon_theme_get_default(), icon, 64, GTK_ICON_LOOKUP_FORCE_SIZE));
        if (found) {
            if (GdkPixbuf* pixbuf = gtk_icon_info_load_icon(found.get(), nullptr)) picture = wrapPicture(pixbuf);
        }
    }
    return picture;
}

// The functions hold references, so the stores must outlive the result and any IconStore using it.
// In return each call reads the current settings and pads.
IconStore::Sources IconStore::storeSources(const DataStore& store, const GlobalPrefsStore& prefs,
                                           RecipeStore& recipes) {
    Sources sources;
    sources.mainPosition = [&prefs] { return prefs.globalPrefs().mainPosition; };
    sources.triggerPlace = [&prefs] { return prefs.globalPrefs().padTriggerPlaceOrDefault(); };
    sources.isDarkTheme = [] { return isDarkTheme(); };
    sources.mainPad = [&store](const std::string& workspaceID) -> std::optional<Sources::MainPad> {
        const auto pad = store.mainPad(workspaceID);
        if (!pad) return std::nullopt;
        return Sources::MainPad{pad->domainID, pad->padPrimaryIcon};
    };
    sources.recipeIcon = [&recipes](const std::string& domainID) {
        const PadRecipePtr recipe = recipes.recipeForDomain(domainID, "");
        return Sources::RecipeIcon{recipe->icon, recipe->iconWeight, recipe->funcGetInitialURL("")};
    };
    return sources;
}

IconStore::IconStore(const std::string& imageDir, Sources sources, IconFetcher* fetcher)
    : imageDir_(imageDir),
      sources_(std::move(sources)),
      fetcher_(fetcher) {
    for (const char* colour : kColours) {
        for (const char* place : kPlaces) {
            const std::string name = std::string("StatusBarIcon") + colour + place;
            statusBarIconsMap_[name] = loadNamed(name);
        }
    }
    genericIcon_ = loadNamed("GenericIcon");
    appIcon_ = loadNamed("AppIcon");
    addTemplate_ = loadNamed("AddTemplate");
    goRightTemplate_ = loadNamed("GoRightTemplate");
    goLeftTemplate_ = loadNamed("GoLeftTemplate");
    // Comes after the template is loaded, because addTemplate() reads addTemplate_.
    addIcon_ = std::make_shared<WorkspaceIconImage>(addTemplate(), false, fetcher_);
}

// Does not return null: a bundled picture that cannot be loaded ends the program, with its path on
// stderr.
IconPicture IconStore::loadNamed(const std::string& name) const {
    const std::string path = paths::join(imageDir_, name + ".png");
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    if (!pixbuf) {
        std::fprintf(stderr, "fatal: %s\n", path.c_str());
        std::abort();
    }
    return wrapPicture(pixbuf);
}

IconPicture IconStore::addTemplate() const {
    const auto& invert = ImageEffects::current().inverted;
    if (valueOr(sources_.isDarkTheme, false) && invert) return invert(addTemplate_);
    return addTemplate_;
}

void IconStore::refreshAddIcon() { addIcon_->setImage(addTemplate(), 0); }

// A cached entry is returned as it is, without looking at the pad or recipe again; loadIcon is the
// way to give it a new address.
std::shared_ptr<WorkspaceIconImage> IconStore::workspaceIcon(const std::string& workspaceID, IconRole role) {
    const std::string key = keyFor(workspaceID, role);
    // The index page's primary icon is the shared add icon, kept outside the cache so that
    // refreshAddIcon can update it for the theme.
    if (key == kIndexPageID) return addIcon_;
    if (auto found = workspaceIconCache.find(key); found != workspaceIconCache.end()) return found->second;
    std::string address;
    std::int64_t weight = 0;
    if (role == IconRole::Primary && sources_.mainPad) {
        if (const auto pad = sources_.mainPad(workspaceID)) {
            const Sources::RecipeIcon recipe =
                sources_.recipeIcon ? sources_.recipeIcon(pad->domainID) : Sources::RecipeIcon{};
            // The pad's own icon wins only while the recipe's weight is below 1: at weight 0 it is
            // used, at weight 1 the recipe's icon is.
            if (!pad->padPrimaryIcon.empty() && recipe.iconWeight < 1) {
                address = pad->padPrimaryIcon;
            } else {
                address = recipe.icon == "favicon" ? faviconURL(recipe.initialURL) : recipe.icon;
            }
            weight = recipe.iconWeight;
        }
    }
    loadIcon(workspaceID, address, role, weight);
    // loadIcon has created the entry by now, even when no address was found, so at() finds it.
    return workspaceIconCache.at(key);
}

// Updates an existing entry in place, so its observers stay registered.
void IconStore::loadIcon(const std::string& workspaceID, const std::string& address, IconRole role,
                         std::int64_t weight) {
    const std::string key = keyFor(workspaceID, role);
    auto& entry = workspaceIconCache[key];
    if (!entry) {
        const bool primary = role == IconRole::Primary;
        // A primary icon starts as the generic picture, a secondary one with none, so it stays
        // blank until something arrives.
        entry = std::make_shared<WorkspaceIconImage>(primary ? genericIcon_ : IconPicture(), !primary, fetcher_);
    }
    if (address.starts_with("data:image")) {
        const GStrvBox pieces(g_strsplit(address.c_str(), ",", -1));
        std::string encoded = address;
        int nonEmpty = 0;
        for (gchar** piece = pieces.get(); *piece; ++piece) {
            if (**piece == '\0') continue;
            // The second non-empty piece is the payload: "data:image/png;base64,AAAA" gives
            // "AAAA".
            if (++nonEmpty == 2) encoded = *piece;
        }
        // g_base64_decode skips characters outside the alphabet.
        gsize length = 0;
        const GChars bytes(reinterpret_cast<gchar*>(g_base64_decode(encoded.c_str(), &length)));
        // The length is passed because image bytes can contain zeros, which would cut a C string
        // short.
        if (bytes && length > 0) entry->setImage(decodeIconPicture(std::string(bytes.get(), length)), weight);
    } else if (address.starts_with("file://")) {
        entry->setImage(fileIconImage(address), weight);
    } else {
        entry->fetch(address, weight);
    }
}

// Moves the same entry objects to the new keys, so registered callbacks keep working. An entry
// already under the new id is replaced, and a role with no entry is skipped.
void IconStore::renameWorkspaceIcons(const std::string& oldID, const std::string& newID) {
    for (IconRole role : {IconRole::Primary, IconRole::Secondary}) {
        auto found = workspaceIconCache.find(keyFor(oldID, role));
        if (found == workspaceIconCache.end()) continue;
        // Copied before the erase, which destroys the map's own pointer.
        auto entry = found->second;
        workspaceIconCache.erase(found);
        workspaceIconCache[keyFor(newID, role)] = entry;
    }
}

// The edge trigger gets a plain left or right arrow, the other places a right arrow turned towards
// the corner. The picture is worked out on each call, so it follows the current settings.
IconPicture IconStore::hideArrowIcon() const {
    const PadPosition position = valueOr(sources_.mainPosition, PadPosition());
    IconPicture arrow;
    if (valueOr(sources_.triggerPlace, PadTriggerPlace::Edge) != PadTriggerPlace::Edge) {
        const auto& rotate = ImageEffects::current().rotated;
        arrow = rotate ? rotate(goRightTemplate_, hideArrowRotation(position)) : goRightTemplate_;
    } else {
        arrow = position.contains(PadPosition::right) ? goRightTemplate_ : goLeftTemplate_;
    }
    const auto& invert = ImageEffects::current().inverted;
    if (valueOr(sources_.isDarkTheme, false) && invert) arrow = invert(arrow);
    return arrow;
}

void observeWorkspaceIcons(IconStore& store, const std::string& workspaceID, LifeToken::Watch view,
                           const std::function<void(IconRole, const IconPicture&)>& show) {
    for (IconRole role : {IconRole::Primary, IconRole::Secondary}) {
        auto entry = store.workspaceIcon(workspaceID, role);
        entry->callbacks.push_back([view, show, role](const IconPicture& picture) {
            if (!view.ended()) show(role, picture);
        });
        // workspaceIcon may have set a data or file picture before the callback was added, so the
        // current one is shown here.
        if (entry->image) show(role, entry->image);
    }
}

} // namespace tav
