// When a chain of views switches to compositing: all at once, after a text field had the keyboard, never while
// one of them loads, once; a view joining later is told how the chain is; with a GPU nothing is switched.
#include "web/engine/CompositingChain.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace tav;

namespace {

// Shows when a chain of views switches to compositing, using fake views that report whether they
// load and count how often they were switched. A focused text field makes the request, and the
// chain carries it out as soon as none of its views is loading. The chain learns of a change when
// loadingChanged or leave is called, so tests set the flag first and then make the call. A count,
// unlike a flag, also reveals a view switched twice.
struct FakeView {
    bool loading = false;
    int switched = 0;
};

// Both callbacks refer to the view itself, so later changes to its flag are seen and the view must
// stay in place while the chain can call it. The returned number is what leave takes.
int join(CompositingChain& chain, FakeView& view) {
    return chain.join({[&view] { return view.loading; }, [&view] { ++view.switched; }});
}

TEST(CompositingChain, AllViewsSwitchTogetherOnceATextFieldHasTheKeyboard) {
    CompositingChain chain(true);
    FakeView opener, window;
    join(chain, opener);
    join(chain, window);
    EXPECT_FALSE(chain.composited());
    chain.loadingChanged();
    EXPECT_EQ(opener.switched + window.switched, 0) << "nothing asked for it";

    chain.textFieldFocused();
    EXPECT_TRUE(chain.composited());
    EXPECT_EQ(opener.switched, 1);
    EXPECT_EQ(window.switched, 1);
    chain.textFieldFocused();
    chain.loadingChanged();
    EXPECT_EQ(opener.switched, 1) << "once";
    EXPECT_EQ(window.switched, 1);
}

// The request is remembered while it waits: the text field is focused just once, and later calls
// to loadingChanged complete it.
TEST(CompositingChain, WaitsUntilNoViewOfTheChainIsLoading) {
    CompositingChain chain(true);
    FakeView opener, window;
    join(chain, opener);
    join(chain, window);
    window.loading = true;
    chain.textFieldFocused();
    EXPECT_FALSE(chain.composited());
    EXPECT_EQ(opener.switched, 0) << "the window's page may never be drawn, and the opener would differ from it";

    // The opener starts loading before the window stops, so at no point are both idle. The chain
    // has to ask every view again, not just the one that changed.
    opener.loading = true;
    window.loading = false;
    chain.loadingChanged();
    EXPECT_FALSE(chain.composited());
    opener.loading = false;
    chain.loadingChanged();
    EXPECT_TRUE(chain.composited());
    EXPECT_EQ(opener.switched, 1);
    EXPECT_EQ(window.switched, 1);
}

TEST(CompositingChain, ALoadingViewThatLeavesNoLongerHoldsTheSwitchBack) {
    CompositingChain chain(true);
    FakeView opener, window;
    join(chain, opener);
    const int id = join(chain, window);
    window.loading = true;
    chain.textFieldFocused();
    // Leaving checks the waiting request again by itself; no loadingChanged follows.
    chain.leave(id);
    EXPECT_TRUE(chain.composited());
    EXPECT_EQ(opener.switched, 1);
    EXPECT_EQ(window.switched, 0) << "gone";
}

// The switch callback is for views that were in the chain when it switched. A later one must ask
// composited() when it is made, or it would differ from the rest.
TEST(CompositingChain, AViewJoiningLaterIsToldTheChainsStateAndNotSwitchedAgain) {
    CompositingChain chain(true);
    FakeView opener, window;
    join(chain, opener);
    chain.textFieldFocused();
    ASSERT_TRUE(chain.composited());
    join(chain, window);
    chain.loadingChanged();
    EXPECT_EQ(window.switched, 0) << "made composited by its maker, who asked composited()";
}

// The constructor's false makes the chain ignore the request even though no view is loading.
TEST(CompositingChain, WithAGpuNothingIsSwitched) {
    CompositingChain chain(false);
    FakeView opener;
    join(chain, opener);
    chain.textFieldFocused();
    EXPECT_FALSE(chain.composited());
    EXPECT_EQ(opener.switched, 0);
}

} // namespace
