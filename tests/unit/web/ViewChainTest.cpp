// A chain of views with fake views joining and leaving: when they switch to compositing (all at once, after a
// text field had the keyboard, never while one of them loads, once; a view joining later is told how the chain
// is; with a GPU nothing is switched), whose messages a token speaks for, and whose addresses are allowed to
// notify up front.
#include "web/pad/ViewChain.hpp"

#include "support/FakeWebRecords.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace tav;

namespace {

// Counts the switches instead of noting that one happened, so a view switched twice would be
// noticed.
struct FakeView {
    bool loading = false;
    int switched = 0;
};

// Sets just the one choice; whatever else the engine settings hold keeps its default.
ViewChain::Engine compositingChoice(bool choice) { return ViewChain::Engine{.compositingChoice = choice}; }

// The callbacks refer to the view itself, so a test can change its loading flag after joining and
// the chain sees the new value the next time it asks.
std::string join(ViewChain& chain, FakeView& view) {
    return chain.join({.loading = [&view] { return view.loading; }, .composite = [&view] { ++view.switched; }});
}

// A loading change alone must not switch anything; the focused text field is what asks for it. The
// calls repeated afterwards show that the switch is not made a second time.
TEST(ViewChain, AllViewsSwitchTogetherOnceATextFieldHasTheKeyboard) {
    NotificationPermissions permissions;
    ViewChain chain(permissions, compositingChoice(true));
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

// The request made by the text field is remembered while the window loads, so no second focus is
// needed. One view finishing as the other starts is not enough; the switch comes with the first
// loading change that finds both idle.
TEST(ViewChain, WaitsUntilNoViewOfTheChainIsLoading) {
    NotificationPermissions permissions;
    ViewChain chain(permissions, compositingChoice(true));
    FakeView opener, window;
    join(chain, opener);
    join(chain, window);
    window.loading = true;
    chain.textFieldFocused();
    EXPECT_FALSE(chain.composited());
    EXPECT_EQ(opener.switched, 0) << "the window's page may never be drawn, and the opener would differ from it";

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

// The window is still marked as loading when it leaves, and no loading change follows, so leaving
// must itself check whether the waiting switch can now be made, and must take the window out
// before it does.
TEST(ViewChain, ALoadingViewThatLeavesNoLongerHoldsTheSwitchBack) {
    NotificationPermissions permissions;
    ViewChain chain(permissions, compositingChoice(true));
    FakeView opener, window;
    join(chain, opener);
    const std::string token = join(chain, window);
    window.loading = true;
    chain.textFieldFocused();
    chain.leave(token);
    EXPECT_TRUE(chain.composited());
    EXPECT_EQ(opener.switched, 1);
    EXPECT_EQ(window.switched, 0) << "gone";
}

// The chain does not call the newcomer's composite callback, even on a later loading change.
// Whoever makes the view has to ask composited() and create it to match.
TEST(ViewChain, AViewJoiningLaterIsToldTheChainsStateAndNotSwitchedAgain) {
    NotificationPermissions permissions;
    ViewChain chain(permissions, compositingChoice(true));
    FakeView opener, window;
    join(chain, opener);
    chain.textFieldFocused();
    ASSERT_TRUE(chain.composited());
    join(chain, window);
    chain.loadingChanged();
    EXPECT_EQ(window.switched, 0) << "made composited by the chain, which asked composited()";
}

// When the engine leaves no choice to make, the focused text field has no effect and the chain
// never reports itself composited.
TEST(ViewChain, WithAGpuNothingIsSwitched) {
    NotificationPermissions permissions;
    ViewChain chain(permissions, compositingChoice(false));
    FakeView opener;
    join(chain, opener);
    chain.textFieldFocused();
    EXPECT_FALSE(chain.composited());
    EXPECT_EQ(opener.switched, 0);
}

// The address is a public member so that a test can move the pad to another page after it has
// joined. The records are held by reference and must outlive the pad.
struct FakePad : RegisteredPad {
    FakePad(const WebRecords& records, std::string padID, std::optional<std::string> url)
        : stored(records),
          id(std::move(padID)),
          url(std::move(url)) {}
    const std::string& padID() const override { return id; }
    std::optional<std::string> padURL() const override { return url; }
    const WebRecords& records() const override { return stored; }

    const WebRecords& stored;
    std::string id;
    std::optional<std::string> url;
};

// Fills the fields by position, so it depends on their order in the struct that the chain takes.
// These views never load and ignore the switch, as only their pad, hash and index flag matter. A
// null pad picks this overload because it cannot bind to a FakeView reference.
std::string join(ViewChain& chain, const FakePad* pad, std::int64_t viewHash = 0, bool isIndexPad = false) {
    return chain.join({pad, viewHash, isIndexPad, [] { return false; }, [] {}});
}

// The index pad joins first and leaves first, which shows that a token depends on its own view
// alone and not on the one that opened it.
TEST(ViewChain, ATokenSpeaksForItsViewWithAPadRecordWhileTheViewIsIn) {
    NotificationPermissions permissions;
    ViewChain chain(permissions, compositingChoice(false));
    test::FakeWebRecords records;
    FakePad index(records, "PAD-INDEX", "file:///index.html");
    FakePad window(records, "PAD-WINDOW", "https://a.example/");
    const std::string indexToken = join(chain, &index, 7, true);
    const std::string windowToken = join(chain, &window, 8);
    const std::string recordless = join(chain, nullptr, 9);

    const auto speaker = chain.speaker(windowToken);
    ASSERT_TRUE(speaker);
    EXPECT_EQ(speaker->padID, "PAD-WINDOW");
    EXPECT_EQ(speaker->viewHash, 8);
    EXPECT_FALSE(speaker->isIndexPad);
    // Changed after joining and without telling the chain: the address has to be read from the pad
    // when the speaker is asked for, not copied on joining.
    window.url = "https://a.example/next";
    EXPECT_EQ(chain.speaker(windowToken)->shownAddress, "https://a.example/next") << "what the view shows now";
    EXPECT_TRUE(chain.speaker(indexToken)->isIndexPad);
    EXPECT_NE(indexToken, windowToken);

    EXPECT_FALSE(chain.speaker(recordless)) << "a view without a pad record answers the page with nothing";
    EXPECT_FALSE(chain.speaker("")) << "a document that was never told a token";
    chain.leave(indexToken);
    EXPECT_FALSE(chain.speaker(indexToken)) << "gone";
    EXPECT_TRUE(chain.speaker(windowToken)) << "a window outlives the view that opened it";
}

// Two chains share one permissions object, so each must add and remove only its own pads. All
// three pads also share the same records, yet the stored address may be listed only once.
TEST(ViewChain, ThePadsItHoldsMayNotifyUntilTheyLeaveOrTheChainGoes) {
    NotificationPermissions permissions;
    test::FakeWebRecords records;
    records.addresses = {"https://stored.example/inbox"};
    FakePad opener(records, "PAD-1", "https://mail.example/");
    FakePad window(records, "PAD-2", "https://sign-in.example/");
    FakePad other(records, "PAD-3", "https://chat.example/");
    // Held by pointer so that the chain can be destroyed halfway through the test while the
    // permissions and the other chain live on.
    auto chain = std::make_unique<ViewChain>(permissions, compositingChoice(false));
    ViewChain otherChain(permissions, compositingChoice(false));
    join(*chain, &opener);
    const std::string windowToken = join(*chain, &window);
    // A view without a pad record has no address to give, so it must add nothing to the list.
    join(*chain, nullptr);
    join(otherChain, &other);
    EXPECT_EQ(permissions.padAddresses(),
              (std::vector<std::string>{"https://stored.example/inbox", "https://mail.example/",
                                        "https://sign-in.example/", "https://chat.example/"}))
        << "the stored addresses once, then what each view with a record shows";

    chain->leave(windowToken);
    EXPECT_EQ(permissions.padAddresses(), (std::vector<std::string>{"https://stored.example/inbox",
                                                                    "https://mail.example/", "https://chat.example/"}));
    // The opener never left, so destroying the chain has to take its address out. The stored
    // address remains, as the pad in the other chain still refers to the same records.
    chain.reset();
    EXPECT_EQ(permissions.padAddresses(),
              (std::vector<std::string>{"https://stored.example/inbox", "https://chat.example/"}));
}

} // namespace
