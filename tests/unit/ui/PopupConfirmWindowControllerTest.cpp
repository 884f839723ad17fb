// The prompt's states with a recording window and answer router; the title line from tooltips.
#include "ui/PopupConfirmWindowController.hpp"
#include "ui/PopupConfirmWindow.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using testing::ElementsAre;

namespace {

struct RecordingWindow final : PromptWindow {
    std::vector<std::string>& log;
    std::function<void()> fadeDone;
    explicit RecordingWindow(std::vector<std::string>& l) : log(l) {}
    void configure(const std::string& w, const std::string& m) override { log.push_back("configure " + w + " " + m); }
    void presentCentredOn(const Rect& f) override {
        log.push_back("present " + std::to_string(int(f.x)) + "," + std::to_string(int(f.y)));
    }
    void fadeOut(std::function<void()> done) override {
        log.push_back("fade");
        fadeDone = std::move(done);
    }
};

struct RecordingAnswers final : PermissionAnswers {
    std::vector<std::string>& log;
    explicit RecordingAnswers(std::vector<std::string>& l) : log(l) {}
    void answerLocationPermission(bool yes, const std::string& padID, Reply reply) override {
        log.push_back(std::string("location ") + (yes ? "yes " : "no ") + padID);
        if (reply) reply(yes);
    }
    void answerMediaPermission(bool yes, const std::string& padID, Reply reply) override {
        log.push_back(std::string("media ") + (yes ? "yes " : "no ") + padID);
        if (reply) reply(yes);
    }
};

struct PromptTest : testing::Test {
    std::vector<std::string> log;
    RecordingAnswers answers{log};
    RecordingWindow* window = nullptr;
    int windowsMade = 0;
    PopupConfirmWindowController prompt{
        answers,
        [](const std::string& padID) -> std::optional<PopupConfirmWindowController::PadPlace> {
            if (padID == "nowhere") return std::nullopt;
            return PopupConfirmWindowController::PadPlace{"W-" + padID, {10, 20, 100, 50}};
        },
        [this] {
            ++windowsMade;
            auto w = std::make_unique<RecordingWindow>(log);
            window = w.get();
            return w;
        }};
    PermissionAnswers::Reply page(const char* name) {
        return [this, name](bool yes) { log.push_back(std::string(name) + (yes ? " got yes" : " got no")); };
    }
};

TEST_F(PromptTest, AButtonAnswersOnceAndTheFocusLossAfterItOnlyHides) {
    prompt.askMediaPermission("p", "use your camera", page("page"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(prompt.windowShown());
    window->onAnswer(true);
    window->onAnswer(false); // the focus leaves the fading window
    EXPECT_THAT(log,
                ElementsAre("configure W-p use your camera", "present 10,20", "media yes p", "page got yes", "fade"));
    window->fadeDone();
    EXPECT_FALSE(prompt.windowShown());

    // Shown again with the same window.
    log.clear();
    prompt.askLocationPermission("q", "use your location", page("next"));
    window->onAnswer(false);
    EXPECT_THAT(
        log, ElementsAre("configure W-q use your location", "present 10,20", "location no q", "next got no", "fade"));
    EXPECT_EQ(windowsMade, 1);
}

TEST_F(PromptTest, RequestsWhileShownOrFadingAreRefusedThroughTheRouterAndTheFirstStays) {
    prompt.askMediaPermission("p", "m", page("first"));
    prompt.askLocationPermission("q", "l", page("second"));
    EXPECT_THAT(log, ElementsAre("configure W-p m", "present 10,20", "location no q", "second got no"));
    window->onAnswer(true);
    log.clear();
    prompt.askMediaPermission("r", "m", page("third"));
    EXPECT_THAT(log, ElementsAre("media no r", "third got no")) << "while fading";
}

TEST_F(PromptTest, APadWithoutARecordIsRefusedAndNothingShows) {
    prompt.askLocationPermission("nowhere", "l", page("page"));
    EXPECT_THAT(log, ElementsAre("location no nowhere", "page got no"));
    EXPECT_FALSE(prompt.windowShown());
    EXPECT_EQ(windowsMade, 0);
}

struct TitleCase {
    const char* tooltip;
    const char* title;
};
class TitleLines : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleLines, FirstNonEmptyLineNamesTheService) {
    EXPECT_EQ(PopupConfirmWindow::titleLine(GetParam().tooltip), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Tooltips, TitleLines,
                         testing::Values(TitleCase{"Svc\nacct", "Svc wants to:"}, TitleCase{"\nacct", "acct wants to:"},
                                         TitleCase{"Svc", "Svc wants to:"}, TitleCase{"", ""}, TitleCase{"\n", "\n"}));

} // namespace
