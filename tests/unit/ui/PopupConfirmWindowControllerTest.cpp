// The prompt's states with a recording window and answer router; the title line from tooltips.
#include "ui/panels/PopupConfirmWindowController.hpp"
#include "ui/panels/PopupConfirmWindow.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using testing::ElementsAre;

namespace {

// Writes to the same log as the answer router, so one list shows the order of steps across both.
// The fade doesn't end by itself: its callback is kept until a test runs it.
struct RecordingWindow final : PromptWindow {
    std::vector<std::string>& log;
    std::function<void()> fadeDone;
    explicit RecordingWindow(std::vector<std::string>& l) : log(l) {}
    void configure(const std::string& w, const std::string& o, const std::string& m) override {
        log.push_back("configure " + w + " " + o + " " + m);
    }
    void presentCentredOn(const Rect& f) override {
        // Only the corner is logged, cut to whole numbers: the frame {10, 20, 100, 50} gives
        // "present 10,20".
        log.push_back("present " + std::to_string(int(f.x)) + "," + std::to_string(int(f.y)));
    }
    void fadeOut(std::function<void()> done) override {
        log.push_back("fade");
        // Kept, not called, so that a test can act while the prompt is still fading.
        fadeDone = std::move(done);
    }
};

// Logs the routed answer first and then calls the page's reply, so in the log "page got yes" comes
// after the "media yes" line that caused it.
struct RecordingAnswers final : PermissionAnswers {
    std::vector<std::string>& log;
    explicit RecordingAnswers(std::vector<std::string>& l) : log(l) {}
    void answerLocationPermission(bool yes, const std::string& padID, const std::string& origin, Reply reply) override {
        log.push_back(std::string("location ") + (yes ? "yes " : "no ") + padID + " " + origin);
        // A request may come without a reply, and calling an empty std::function would throw.
        if (reply) reply(yes);
    }
    void answerMediaPermission(bool yes, const std::string& padID, const std::string& origin, Reply reply) override {
        log.push_back(std::string("media ") + (yes ? "yes " : "no ") + padID + " " + origin);
        if (reply) reply(yes);
    }
};

struct PromptTest : testing::Test {
    // Declared before the answers, which hold a reference to it, and the answers before the prompt
    // that uses them.
    std::vector<std::string> log;
    RecordingAnswers answers{log};
    // Only observes the window, which the prompt owns; null until the factory below has run for
    // the first time.
    RecordingWindow* window = nullptr;
    int windowsMade = 0;
    PopupConfirmWindowController prompt{
        answers,
        [](const std::string& padID) -> std::optional<PopupConfirmWindowController::PadPlace> {
            // This id plays a pad without a record. Any other pad gets the name "W-" plus its id
            // and the same fixed frame.
            if (padID == "nowhere") return std::nullopt;
            return PopupConfirmWindowController::PadPlace{"W-" + padID, {10, 20, 100, 50}};
        },
        [this] {
            // Counting the windows made shows both that a refused request makes none and that a
            // later request uses the first one again.
            ++windowsMade;
            auto w = std::make_unique<RecordingWindow>(log);
            window = w.get();
            return w;
        }};
    // Makes a page's reply that logs under the given name, so a test sees which page was answered
    // and with what. It keeps the pointer, so the name must outlive the reply; the tests pass
    // literals.
    PermissionAnswers::Reply page(const char* name) {
        return [this, name](bool yes) { log.push_back(std::string(name) + (yes ? " got yes" : " got no")); };
    }
};

TEST_F(PromptTest, AButtonAnswersOnceAndTheFocusLossAfterItOnlyHides) {
    prompt.askMediaPermission("p", "https://o.example", "use your camera", page("page"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(prompt.windowShown());
    window->onAnswer(true);
    // The request is already answered, so this must add nothing to the log. A second answer would
    // show as "media no" and "page got no".
    window->onAnswer(false); // the focus leaves the fading window
    EXPECT_THAT(log, ElementsAre("configure W-p https://o.example use your camera", "present 10,20",
                                 "media yes p https://o.example", "page got yes", "fade"));
    // Ends the fade by hand; only then is the prompt free for another request.
    window->fadeDone();
    EXPECT_FALSE(prompt.windowShown());

    // Shown again with the same window.
    log.clear();
    prompt.askLocationPermission("q", "https://q.example:8443", "use your location", page("next"));
    window->onAnswer(false);
    EXPECT_THAT(log, ElementsAre("configure W-q https://q.example:8443 use your location", "present 10,20",
                                 "location no q https://q.example:8443", "next got no", "fade"));
    EXPECT_EQ(windowsMade, 1);
}

TEST_F(PromptTest, RequestsWhileShownOrFadingAreRefusedThroughTheRouterAndTheFirstStays) {
    prompt.askMediaPermission("p", "o1", "m", page("first"));
    // The refused request still goes through the router, so its page gets a reply and isn't left
    // waiting. No second "configure" line appears, so the first question stays on the window.
    prompt.askLocationPermission("q", "o2", "l", page("second"));
    EXPECT_THAT(log, ElementsAre("configure W-p o1 m", "present 10,20", "location no q o2", "second got no"));
    // The fade's callback isn't run here, so the prompt stays in its fading state for the next
    // request.
    window->onAnswer(true);
    log.clear();
    prompt.askMediaPermission("r", "o3", "m", page("third"));
    EXPECT_THAT(log, ElementsAre("media no r o3", "third got no")) << "while fading";
}

TEST_F(PromptTest, APadWithoutARecordIsRefusedAndNothingShows) {
    // The pad's place is looked up before a window is made: the lookup gives nothing, the page is
    // told no, and the factory never runs.
    prompt.askLocationPermission("nowhere", "o", "l", page("page"));
    EXPECT_THAT(log, ElementsAre("location no nowhere o", "page got no"));
    EXPECT_FALSE(prompt.windowShown());
    EXPECT_EQ(windowsMade, 0);
}

struct TitleCase {
    const char* origin;
    const char* title;
};
class TitleLines : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleLines, NameTheAskingOriginOnOneLine) {
    EXPECT_EQ(PopupConfirmWindow::titleLine(GetParam().origin), GetParam().title);
}

// The title is the origin followed by " wants to:". The last row has a line break inside the
// origin, which becomes a space so that the title can't spill onto a second line.
INSTANTIATE_TEST_SUITE_P(Origins, TitleLines,
                         testing::Values(TitleCase{"https://maps.example", "https://maps.example wants to:"},
                                         TitleCase{"http://127.0.0.1:8080", "http://127.0.0.1:8080 wants to:"},
                                         TitleCase{"https://a\nb.example", "https://a b.example wants to:"}));

} // namespace
