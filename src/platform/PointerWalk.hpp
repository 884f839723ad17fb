#pragma once
// Finds whether the innermost window of this process under the pointer exists, asking the server one level at a
// time from the root down. The tree can change between two questions: a window that went away meanwhile (a
// frame whose client closed, a tooltip) makes its question fail, and the walk starts again from the root rather
// than take the pointer for being over another program's window.
#include <functional>
#include <optional>

namespace tav {

struct PointerWalk {
    // The child of `window` under the pointer: 0 for none, nullopt when the question failed (the window is gone).
    std::function<std::optional<unsigned long>(unsigned long window)> childUnderPointer;
    std::function<bool(unsigned long window)> isOurs;

    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxRestarts = 3;

    bool overOurWindow(unsigned long root) const;
};

} // namespace tav
