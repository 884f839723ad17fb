// A seam set once: read after it is set, and the program stops on a use before that or a second setting.
#include "platform/SetOnce.hpp"

#include <gtest/gtest.h>

namespace {

using tav::SetOnce;

struct Pair {
    int& first;
    int& second;
};

TEST(SetOnce, ReachesWhatItWasSetTo) {
    int target = 1;
    SetOnce<int&> ref;
    EXPECT_FALSE(ref.isSet());
    ref.set(target);
    ASSERT_TRUE(ref.isSet());
    *ref = 2;
    EXPECT_EQ(target, 2);

    int a = 3, b = 4;
    SetOnce<Pair> pair;
    pair.set({a, b});
    EXPECT_EQ(&pair->first, &a);
    EXPECT_EQ(&pair->second, &b);
}

TEST(SetOnceDeathTest, StopsOnAUseBeforeItIsSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetOnce<int&> ref;
    EXPECT_DEATH((void)*ref, "used before it is set");
    SetOnce<Pair> pair;
    EXPECT_DEATH((void)pair->first, "used before it is set");
}

TEST(SetOnceDeathTest, StopsOnASecondSetting) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int a = 1, b = 2;
    SetOnce<int&> ref;
    ref.set(a);
    EXPECT_DEATH(ref.set(b), "set twice");
    SetOnce<Pair> pair;
    pair.set({a, b});
    EXPECT_DEATH(pair.set({b, a}), "set twice");
}

} // namespace
