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
