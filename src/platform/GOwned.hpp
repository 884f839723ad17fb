#pragma once
// The one way to hold what GLib hands over: a GObject reference (`GRef`), a string or block to g_free
// (`GChars`), or any other C value with its own free function (`GBox`). The holder releases it once, so
// nothing is released by hand and nothing is released twice on an early return.
#include <glib-object.h>

#include <memory>
#include <utility>

namespace tav {

// Frees a C value with `Free`; empty holders free nothing.
template <auto Free> struct FreeWith {
    template <typename T> void operator()(T* value) const {
        if (value) Free(value);
    }
};

template <typename T, auto Free> using GBox = std::unique_ptr<T, FreeWith<Free>>;

using GChars = GBox<gchar, g_free>;
using GErrorBox = GBox<GError, g_error_free>;
// A NULL-terminated array of strings, freed with its strings.
using GStrvBox = GBox<gchar*, g_strfreev>;
// A list of which only the cells are ours; the items stay with their owners.
using GListBox = GBox<GList, g_list_free>;
using GDirBox = GBox<GDir, g_dir_close>;
using GKeyFileBox = GBox<GKeyFile, g_key_file_free>;
// Counted GLib values that are no GObjects: the holder keeps one reference.
using GVariantBox = GBox<GVariant, g_variant_unref>;
using GBytesBox = GBox<GBytes, g_bytes_unref>;
using GUriBox = GBox<GUri, g_uri_unref>;
using GRegexBox = GBox<GRegex, g_regex_unref>;
using GDateTimeBox = GBox<GDateTime, g_date_time_unref>;
using GSourceBox = GBox<GSource, g_source_unref>;
using GMainContextBox = GBox<GMainContext, g_main_context_unref>;
using GMainLoopBox = GBox<GMainLoop, g_main_loop_unref>;

// `into(holder)` stands for a pointer argument through which a C call hands a value over (`GError**`,
// `gchar**`): the holder takes it when the call's full expression ends, so it is set in the body of an `if`
// around the call. GLib is given an empty slot even when the holder held something, which goes then.
template <typename T, typename Deleter> class OutArgument {
  public:
    explicit OutArgument(std::unique_ptr<T, Deleter>& holder) : holder_(holder) {}
    OutArgument(const OutArgument&) = delete;
    OutArgument& operator=(const OutArgument&) = delete;
    ~OutArgument() { holder_.reset(value_); }
    operator T**() { return &value_; }

  private:
    std::unique_ptr<T, Deleter>& holder_;
    T* value_ = nullptr;
};

template <typename T, typename Deleter> OutArgument<T, Deleter> into(std::unique_ptr<T, Deleter>& holder) {
    return OutArgument<T, Deleter>(holder);
}

// One counted reference of a GObject. Copies add a reference; moves hand the one they hold over.
template <typename T> class GRef {
  public:
    GRef() = default;
    GRef(std::nullptr_t) {}

    // Takes over a reference the caller owns (a "transfer full" return).
    static GRef adopt(T* object) {
        GRef ref;
        ref.object_ = object;
        return ref;
    }
    // Adds a reference of its own to an object someone else keeps (a "transfer none" return or argument).
    static GRef retain(T* object) {
        if (object) g_object_ref(object);
        return adopt(object);
    }

    GRef(const GRef& other) : object_(other.object_) {
        if (object_) g_object_ref(object_);
    }
    GRef(GRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GRef& operator=(GRef other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GRef() {
        if (object_) g_object_unref(object_);
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Hands the reference to a "transfer full" argument; the holder is empty after.
    T* release() { return std::exchange(object_, nullptr); }
    void reset() { GRef().swap(*this); }
    void swap(GRef& other) noexcept { std::swap(object_, other.object_); }

    friend bool operator==(const GRef& a, const GRef& b) { return a.object_ == b.object_; }

  private:
    T* object_ = nullptr;
};

} // namespace tav
