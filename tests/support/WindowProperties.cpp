/*
 * Fetches a window property through Xlib and copies it into a standard container. Both public
 * functions go through one reader and turn a missing property or an unexpected item size into an
 * empty result.
 */
#include "support/WindowProperties.hpp"

#include <X11/Xlib.h>

namespace tav::test {

namespace {

struct Reply {
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    // Frees Xlib's buffer on the early returns too, after the result has been copied out.
    ~Reply() {
        if (data) XFree(data);
    }
};

bool read(Display* display, Window window, const char* name, Atom type, long length, Reply& reply) {
    Atom actual = 0;
    unsigned long after = 0;
    // An absent property also counts as Success but leaves the data null, hence both checks. The
    // False before the type keeps the property on the window.
    return XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, length, False, type, &actual,
                              &reply.format, &reply.count, &after, &reply.data) == Success &&
           reply.data;
}

} // namespace

std::string textProperty(Display* display, Window window, const char* name, const char* type) {
    Reply reply;
    if (!read(display, window, name, XInternAtom(display, type, False), 1024, reply) || reply.format != 8) return {};
    return {reinterpret_cast<const char*>(reply.data), reply.count};
}

std::vector<unsigned long> longsProperty(Display* display, Window window, const char* name, Atom type) {
    Reply reply;
    if (!read(display, window, name, type, 1024, reply) || reply.format != 32) return {};
    const auto* values = reinterpret_cast<const unsigned long*>(reply.data);
    return {values, values + reply.count};
}

} // namespace tav::test
