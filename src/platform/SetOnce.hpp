#pragma once
// A seam to a part made after its holder: the composition root sets it once, where it closes the loops
// between its parts, before anything runs. A use before that, or a second setting, stops the program rather
// than reach a part that is not there.
#include "platform/Log.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace tav {

namespace set_once {
[[noreturn]] inline void fail(const char* what) {
    log::critical(std::string("fatal: a seam set once is ") + what);
    std::abort();
}
} // namespace set_once

// A value (a struct of references) given once.
template <class T> class SetOnce {
  public:
    void set(T value) {
        if (value_) set_once::fail("set twice");
        value_.emplace(std::move(value));
    }
    bool isSet() const { return value_.has_value(); }
    const T& operator*() const {
        if (!value_) set_once::fail("used before it is set");
        return *value_;
    }
    const T* operator->() const { return &**this; }

  private:
    std::optional<T> value_;
};

// One reference given once.
template <class T> class SetOnce<T&> {
  public:
    void set(T& target) {
        if (target_) set_once::fail("set twice");
        target_ = &target;
    }
    bool isSet() const { return target_ != nullptr; }
    T& operator*() const {
        if (!target_) set_once::fail("used before it is set");
        return *target_;
    }
    T* operator->() const { return &**this; }

  private:
    T* target_ = nullptr;
};

} // namespace tav
