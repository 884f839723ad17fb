/*
 * Resolves resource paths and turns an interface name into a set of owned top-level objects. A
 * name is looked up among the registered builders first; otherwise the .ui file is read, a
 * separate markup pass collects its top-level ids, and GtkBuilder creates the objects that are
 * then fetched by those ids. The lookup by type takes one more reference from such a set, so its
 * result outlives the set.
 */
#include "controls/BundleHelper.hpp"

#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/Resources.hpp"

#include <gtk/gtk.h>

namespace tav {

TopLevelObjects::TopLevelObjects(const std::vector<GObject*>& owned) {
    for (GObject* o : owned)
        objects_.push_back(GRef<GObject>::adopt(o));
}

// The pointers are borrowed: they hold only as long as something keeps a reference, normally this
// object.
std::vector<GObject*> TopLevelObjects::objects() const {
    std::vector<GObject*> objects;
    for (const auto& o : objects_)
        objects.push_back(o.get());
    return objects;
}

BundleHelper& BundleHelper::shared() {
    static BundleHelper instance(resources::directory());
    return instance;
}

std::string BundleHelper::resourcePath(const std::string& relative) const { return paths::join(directory_, relative); }

void BundleHelper::registerViewBuilder(const std::string& name, ViewBuilder builder) {
    // Registering a name again replaces the earlier builder.
    builders_[name] = std::move(builder);
}

std::optional<std::vector<std::string>> topLevelObjectIds(const std::string& uiText) {
    struct State {
        int depth = 0;
        std::vector<std::string> ids;
    } state;
    GMarkupParser parser{};
    parser.start_element = [](GMarkupParseContext*, const char* element, const char** names, const char** values,
                              gpointer data, GError**) {
        // Depth counts the open elements: <interface> opens at 0, its objects at 1, a <child> in
        // one at 2 and the object inside that at 3, so nested objects are passed over. A top-level
        // object without an id adds nothing and is therefore not returned by loadInterface.
        auto* s = static_cast<State*>(data);
        // Depth 1 is the children of <interface>.
        if (s->depth == 1 && g_strcmp0(element, "object") == 0) {
            for (int i = 0; names[i]; ++i)
                if (g_strcmp0(names[i], "id") == 0) s->ids.emplace_back(values[i]);
        }
        ++s->depth;
    };
    parser.end_element = [](GMarkupParseContext*, const char*, gpointer data, GError**) {
        --static_cast<State*>(data)->depth;
    };
    const GBox<GMarkupParseContext, g_markup_parse_context_free> context(
        g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &state, nullptr));
    // The second call is needed to catch text that stops with elements still open.
    const bool ok = g_markup_parse_context_parse(context.get(), uiText.data(), gssize(uiText.size()), nullptr) &&
                    g_markup_parse_context_end_parse(context.get(), nullptr);
    if (!ok) return std::nullopt;
    return state.ids;
}

std::optional<TopLevelObjects> BundleHelper::loadInterface(const std::string& name, void* owner) const {
    if (auto it = builders_.find(name); it != builders_.end()) return it->second(owner);
    // From here on the name becomes part of a file path; a registered name is matched before this
    // and needs no such check.
    if (!paths::isSafePathComponent(name)) return std::nullopt;
    GChars text;
    gsize length = 0;
    if (!g_file_get_contents(resourcePath("ui/" + name + ".ui").c_str(), into(text), &length, nullptr))
        return std::nullopt;
    const std::string ui(text.get(), length);
    const auto ids = topLevelObjectIds(ui);
    if (!ids) return std::nullopt;
    const auto builder = GRef<GtkBuilder>::adopt(gtk_builder_new());
    GErrorBox error;
    if (!gtk_builder_add_from_string(builder.get(), ui.c_str(), gssize(ui.size()), into(error))) {
        log::warning("Interface file " + name + " did not load: " + (error ? error->message : ""));
        return std::nullopt;
    }
    std::vector<GObject*> objects;
    // The builder owns what has no parent; our references keep the objects past it.
    for (const auto& id : *ids)
        if (GObject* o = gtk_builder_get_object(builder.get(), id.c_str()))
            objects.push_back(G_OBJECT(g_object_ref(o)));
    return TopLevelObjects(objects);
}

GObject* firstObjectOfType(const TopLevelObjects& objects, GType type) {
    for (GObject* o : objects.objects())
        if (G_TYPE_CHECK_INSTANCE_TYPE(o, type)) return G_OBJECT(g_object_ref(o));
    return nullptr;
}

GObject* loadViewFromNib(const std::string& name, void* owner, const BundleHelper& bundle, GType type) {
    auto objects = bundle.loadInterface(name, owner);
    if (!objects) return nullptr;
    // The set is destroyed on return and drops its references, so the result lives on the extra
    // one taken by firstObjectOfType.
    return firstObjectOfType(*objects, type);
}

} // namespace tav
