#pragma once
// Where the program's interface files and other resources are found, and the loading of a view from an
// interface file by name: a registered C++ view builder, else "ui/<name>.ui" (GtkBuilder) in the resources.
#include "platform/GOwned.hpp"

#include <glib-object.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// Owned references to top-level objects, in file order.
class TopLevelObjects {
  public:
    TopLevelObjects() = default;
    // Takes over one reference to each.
    explicit TopLevelObjects(const std::vector<GObject*>& owned);
    TopLevelObjects(TopLevelObjects&&) noexcept = default;
    TopLevelObjects& operator=(TopLevelObjects&&) noexcept = default;
    TopLevelObjects(const TopLevelObjects&) = delete;
    TopLevelObjects& operator=(const TopLevelObjects&) = delete;

    std::vector<GObject*> objects() const;

  private:
    std::vector<GRef<GObject>> objects_;
};

class BundleHelper {
  public:
    using ViewBuilder = std::function<TopLevelObjects(void* owner)>;

    // Resources of the running program.
    static BundleHelper& shared();

    explicit BundleHelper(std::string resourceDirectory) : directory_(std::move(resourceDirectory)) {}

    std::string resourcePath(const std::string& relative) const;
    void registerViewBuilder(const std::string& name, ViewBuilder builder);
    // None when no builder is registered and the file is missing or does not load.
    std::optional<TopLevelObjects> loadInterface(const std::string& name, void* owner) const;

  private:
    std::string directory_;
    std::map<std::string, ViewBuilder> builders_;
};

// The first object that is a `type`, as a new reference, or null.
GObject* firstObjectOfType(const TopLevelObjects& objects, GType type);

// The first top-level object of the wanted type in the named interface file, as a new reference (the caller
// owns it), or null when loading fails or nothing matches.
GObject* loadViewFromNib(const std::string& name, void* owner, const BundleHelper& bundle, GType type);

// The ids of the top-level objects of a GtkBuilder file, in file order (GtkBuilder itself lists them
// unordered and mixed with nested objects). None when the text is not well formed.
std::optional<std::vector<std::string>> topLevelObjectIds(const std::string& uiText);

} // namespace tav
