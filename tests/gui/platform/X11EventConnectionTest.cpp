// The reply-error trap on a real X server: a pointer query of a device that exists and of one that does not,
// with a handler of the test's own installed around the trap to see that no error escapes it.
#include "platform/X11EventConnection.hpp"

#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

using namespace tav;

namespace {

int escaped = 0;
int countEscaped(Display*, XErrorEvent*) {
    ++escaped;
    return 0;
}

struct Query {
    const char* name;
    bool existingDevice;
};

class ReplyErrorTrap : public testing::TestWithParam<Query> {};

TEST_P(ReplyErrorTrap, CountsTheQuerysErrorAndLetsNoneOut) {
    X11EventConnection connection;
    ASSERT_TRUE(connection.isOpen());
    Display* d = connection.display();
    int device = 999;
    if (GetParam().existingDevice) {
        // The server picks a connection's client pointer at its first core pointer request; before it, none.
        Window root = 0, child = 0;
        int rx = 0, ry = 0, x = 0, y = 0;
        unsigned mask = 0;
        XQueryPointer(d, connection.rootWindow(), &root, &child, &rx, &ry, &x, &y, &mask);
        XIGetClientPointer(d, 0, &device);
    }
    escaped = 0;
    auto* outer = XSetErrorHandler(countEscaped);
    bool answered = false;
    const bool clean = connection.withReplyErrorsTrapped([&] {
        Window root = 0, child = 0;
        double rx = 0, ry = 0, x = 0, y = 0;
        XIButtonState buttons{};
        XIModifierState modifiers{};
        XIGroupState group{};
        answered = XIQueryPointer(d, device, connection.rootWindow(), &root, &child, &rx, &ry, &x, &y, &buttons,
                                  &modifiers, &group);
        if (buttons.mask) XFree(buttons.mask);
    });
    XSync(d, False);
    EXPECT_EQ(XSetErrorHandler(outer), countEscaped) << "the trap left its own handler in place";
    EXPECT_EQ(answered, GetParam().existingDevice);
    EXPECT_EQ(clean, GetParam().existingDevice);
    EXPECT_EQ(escaped, 0);
}

INSTANTIATE_TEST_SUITE_P(Queries, ReplyErrorTrap,
                         testing::Values(Query{"OfTheClientPointer", true}, Query{"OfAMissingDevice", false}),
                         [](const testing::TestParamInfo<Query>& info) { return info.param.name; });

} // namespace
