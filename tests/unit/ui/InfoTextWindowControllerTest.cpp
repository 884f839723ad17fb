// The info window's rules over a fake window: its frame on small and large screens, and that a request while
// it is up or fading, and a second close, change nothing.
#include "ui/panels/InfoTextWindowController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

using namespace tav;

namespace {

struct FakeWindow final : InfoTextWindowView {
    // The controller hands over its event receiver here, and the tests then call it directly to
    // play a key press or a loss of focus.
    void setEvents(InfoTextWindowEvents* e) override { events = e; }
    std::optional<Rect> mainScreenFrame() const override { return screen; }
    void loadText(const std::string& name) override { loaded.push_back(name); }
    void present(const Rect& frame) override {
        presented = frame;
        ++presents;
    }
    // The fade does not end by itself: its completion is kept until the test calls finishFade, so
    // the state in between can be examined.
    void fadeOut(std::function<void()> done) override {
        ++fades;
        pendingFade = std::move(done);
    }
    void finishFade() {
        // The completion is taken out and the member cleared before it runs. A fade started from
        // within it is then kept for the next call, and calling finishFade twice does not run the
        // same completion again.
        auto done = std::move(pendingFade);
        pendingFade = nullptr;
        if (done) done();
    }

    InfoTextWindowEvents* events = nullptr;
    std::optional<Rect> screen = Rect{0, 0, 1280, 800};
    std::vector<std::string> loaded;
    std::optional<Rect> presented;
    int presents = 0, fades = 0;
    std::function<void()> pendingFade;
};

struct InfoTextWindowTest : testing::Test {
    FakeWindow* window = nullptr;
    std::unique_ptr<InfoTextWindowController> controller;
    void SetUp() override {
        auto owned = std::make_unique<FakeWindow>();
        // The pointer has to be taken before the move, after which the controller owns the window.
        window = owned.get();
        controller = std::make_unique<InfoTextWindowController>(std::move(owned));
    }
};

struct FrameCase {
    const char* name;
    std::optional<Rect> screen;
    Rect frame;
};

class InfoTextFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(InfoTextFrameTest, IsCentredAndFitsTheScreen) {
    EXPECT_EQ(InfoTextWindowController::frameOn(GetParam().screen, 350, 250), GetParam().frame);
}

// The window is centred: (1280 - 350) / 2 = 465 and (800 - 250) / 2 = 275. The screen's origin is
// added, so on the second screen x is 1280 + 325 = 1605 and y is -200 + 175 = -25. A margin of 25
// is kept on each side, so a 380 by 290 screen leaves 330 by 240. Without a screen the frame is
// empty.
INSTANTIATE_TEST_SUITE_P(Cases, InfoTextFrameTest,
                         testing::Values(FrameCase{"LargeScreen", Rect{0, 0, 1280, 800}, {465, 275, 350, 250}},
                                         FrameCase{
                                             "SecondScreenOrigin", Rect{1280, -200, 1000, 600}, {1605, -25, 350, 250}},
                                         FrameCase{"SmallerThan400By300", Rect{0, 0, 380, 290}, {25, 25, 330, 240}},
                                         FrameCase{"NoScreen", std::nullopt, {}}),
                         [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST_F(InfoTextWindowTest, ShowReadsTheTextAndPresentsTheWindowOnce) {
    controller->show("Shortcuts", 350, 250);
    controller->show("Shortcuts", 350, 250);
    EXPECT_TRUE(controller->windowShown());
    EXPECT_EQ(window->loaded, std::vector<std::string>{"Shortcuts"});
    EXPECT_EQ(window->presents, 1);
    EXPECT_EQ(window->presented, (Rect{465, 275, 350, 250}));
}

TEST_F(InfoTextWindowTest, AKeyOrLosingTheFocusFadesItOutOnce) {
    // Both ways of closing run on the same controller, so the second pass also shows that the
    // window can be opened again after a finished fade.
    for (bool byKey : {true, false}) {
        controller->show("Shortcuts", 350, 250);
        if (byKey)
            window->events->keyDown();
        else
            window->events->resignedKey();
        EXPECT_TRUE(controller->fading());
        // Losing the focus to the fade, or another key, starts nothing new.
        window->events->resignedKey();
        window->events->keyDown();
        controller->show("Shortcuts", 350, 250);
        // The count runs on over both passes: 1 in the first, by key, and 2 in the second. One
        // more would mean that the request made during the fade had got through.
        EXPECT_EQ(window->presents, byKey ? 1 : 2) << "a request during the fade does nothing";
        window->finishFade();
        EXPECT_FALSE(controller->windowShown());
        EXPECT_FALSE(controller->fading());
    }
    // One fade for each pass, although each pass sends three events that could have started one.
    EXPECT_EQ(window->fades, 2);
}

TEST_F(InfoTextWindowTest, HidingAHiddenWindowDoesNothing) {
    // The window has never been shown, so neither a direct hide nor a key may start a fade.
    controller->hide();
    window->events->keyDown();
    EXPECT_EQ(window->fades, 0);
}

// The fade may end after the controller is gone: its end then writes nothing where the controller was. The
// controller lives in storage of the test's own, so that place can still be read once it is gone.
TEST(InfoTextWindowLifetime, AFadeEndingAfterTheControllerIsGoneTouchesNothingOfIt) {
    alignas(InfoTextWindowController) std::array<std::byte, sizeof(InfoTextWindowController)> place;
    auto owned = std::make_unique<FakeWindow>();
    // The controller owns the window, so this reference is good only until the controller is
    // destroyed.
    FakeWindow& window = *owned;
    auto* controller = new (place.data()) InfoTextWindowController(std::move(owned));
    controller->show("Shortcuts", 350, 250);
    controller->hide();
    // The completion is moved out of the window first, because the window goes with its owner and
    // could not be asked for it later.
    auto done = std::move(window.pendingFade);
    ASSERT_TRUE(done);
    // An object made by placement new has to be destroyed by hand. That ends the controller's life
    // but leaves its storage, which belongs to the test, in place.
    controller->~InfoTextWindowController();
    // The old bytes are overwritten with a known pattern, so that a flag cleared or set by the
    // late completion shows up as a byte that differs.
    place.fill(std::byte{0xa5});
    done();
    EXPECT_TRUE(std::ranges::all_of(place, [](std::byte b) { return b == std::byte{0xa5}; }));
}

} // namespace
