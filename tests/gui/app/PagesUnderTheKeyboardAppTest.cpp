// The real program under Xvfb with pages from a loopback server, each page given the keyboard as a user gives
// it, by a click: a target="_blank" link clicked in a main pad or a sub pad whose page has had the keyboard and
// holds unsent text opens its window, and no web process ends, so the text is still there; and a page whose
// pad got the keyboard while its server held back the first answer is drawn, looked at on the screen, once the
// answer comes; and a page whose boxes stop and start scrolling under their layers once it composites keeps its
// web process.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace tav::test;

namespace {

constexpr const char* workspaceID = "CHAT_9";
constexpr const char* webProcessEnded = "web process of pad";

// A text field over the top half and a link to a new window over the bottom half. The page says when the field
// has the keyboard and what it holds after each key, one request after the other (requests sent together may
// reach the server in any order); once the link was clicked it keeps saying what the field holds, so a page
// loaded again (its text gone) is told apart from the one the user typed into.
const std::string typingPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Chat</title><style>
html, body { margin: 0; height: 100%; }
textarea { position: fixed; left: 0; top: 0; width: 100%; height: 50%; }
a { position: fixed; left: 0; bottom: 0; width: 100%; height: 40%; display: block; background: #c0d0ff; }
</style></head><body><textarea id="text"></textarea><a id="link" href="/window" target="_blank">a link</a><script>
const text = document.getElementById("text");
text.addEventListener("focus", () => fetch("/focused"));
let typed = Promise.resolve();
text.addEventListener("keyup", () => {
    const value = text.value;
    typed = typed.then(() => fetch("/typed?" + value));
});
document.getElementById("link").addEventListener("click", () => {
    const tell = () => fetch("/still?" + text.value).then(() => setTimeout(tell, 300));
    tell();
});
fetch("/armed");
</script></body></html>)";

// The main pad's page when the typing page is a sub pad's: its first click opens that sub pad.
const std::string launcherPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Launcher</title>
<script>
document.addEventListener("click", () => window.open("/typing", "typing", "left=100,top=100,width=600,height=450"),
                          {once: true});
fetch("/armed");
</script></head><body>launcher</body></html>)";

const std::string windowPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Thread</title></head>
<body>thread<script>fetch("/window-loaded");</script></body></html>)";

// Where the typing page sits on the screen: its window, its field and its link, root coordinates.
struct TypingPlaces {
    ScreenRect window;
    int fieldX, fieldY, linkX, linkY;
};

struct LinkCase {
    const char* name;
    bool inSubPad;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkWindows : public testing::TestWithParam<LinkCase> {
  protected:
    void SetUp() override {
        for (const char* path : {"/armed", "/focused", "/typed", "/still", "/window-loaded"})
            web.serve(path, [said = said](const std::string& path, const std::string& query) {
                (*said)[path] = query;
                return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
            });
        web.serve("/typing", LoopbackServer::Response{.body = typingPage});
        web.serve("/launcher", LoopbackServer::Response{.body = launcherPage});
        web.serve("/window", LoopbackServer::Response{.body = windowPage});
    }

    // Clicks at a place until the page says it happened, sending the click again only after a silence.
    bool clickUntil(int x, int y, const std::function<bool()>& happened) {
        return runUntil(
            [&] {
                input.moveTo(x, y);
                input.click();
                return runUntil(happened, 5);
            },
            40);
    }

    // Written by the server's handlers, which may still answer while the program quits: it outlives them.
    std::shared_ptr<std::map<std::string, std::string>> said = std::make_shared<std::map<std::string, std::string>>();
    LoopbackServer web;
    XTestDriver input;
};

TEST_P(LinkWindows, ALinkToANewWindowInAPageThatHadTheKeyboardOpensItAndThePageKeepsItsText) {
    writeWorkspaces({{workspaceID, "PAD-CHAT-9", web.url(GetParam().inSubPad ? "/launcher" : "/typing")}}, workspaceID);
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return web.hits("/armed") == 1; }, 60)) << "the main pad's page loads";
    const auto pad = waitForMainPadSlidIn(60);
    ASSERT_TRUE(pad);
    ASSERT_TRUE(runUntil([&] { return windowShownAt(pad->x, pad->y, pad->width, pad->height); }, 30));

    // The page's part of the main pad lies right of its side strip.
    const int pageX = pad->x + 60 + (pad->width - 60) / 2;
    TypingPlaces places{*pad, pageX, pad->y + pad->height / 4, pageX, pad->y + pad->height * 17 / 20};
    if (GetParam().inSubPad) {
        ASSERT_TRUE(clickUntil(pageX, pad->y + pad->height / 2, [&] { return web.hits("/armed") == 2; }))
            << "the sub pad's page loads";
        ASSERT_TRUE(runUntil([&] { return windowShownAt(100, 100, 600, 450); }, 30)) << "the sub pad is shown";
        // Its page lies under its title bar.
        places = {{100, 100, 600, 450}, 400, 100 + 28 + 100, 400, 100 + 450 - 60};
    }

    // The page's field takes its focus at the click; the keys reach it only once the window manager has given
    // its window the X focus, which may come later.
    const ScreenRect& window = places.window;
    ASSERT_TRUE(clickUntil(places.fieldX, places.fieldY, [&] {
        return said->count("/focused") > 0 && input.focusIsIn(window.x, window.y, window.width, window.height);
    })) << "the field has the keyboard";
    for (unsigned long key : {XK_h, XK_e, XK_l, XK_l, XK_o})
        input.key(key);
    ASSERT_TRUE(runUntil([&] { return (*said)["/typed"] == "hello"; }, 30))
        << "typed: " << (*said)["/typed"] << ", in " << web.hits("/typed") << " requests";

    ASSERT_TRUE(clickUntil(places.linkX, places.linkY, [&] { return said->count("/still") > 0; }))
        << "the link has the click";
    EXPECT_TRUE(runUntil([&] { return web.hits("/window-loaded") > 0; }, 30)) << "the new window's page loads";
    // A few more words from the page after its window came.
    const int told = web.hits("/still");
    EXPECT_TRUE(runUntil([&] { return web.hits("/still") >= told + 3 || app.outputCount(webProcessEnded) > 0; }, 30));
    EXPECT_EQ((*said)["/still"], "hello") << "the page's unsent text";
    EXPECT_EQ(app.outputCount(webProcessEnded), 0) << "a web process ended";
    EXPECT_EQ(web.hits("/typing"), 1) << "the typing page was loaded again";
    EXPECT_TRUE(app.terminate());
}

INSTANTIATE_TEST_SUITE_P(Pads, LinkWindows, testing::Values(LinkCase{"MainPad", false}, LinkCase{"SubPad", true}),
                         [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// A page all of one strong colour, so a pad left blank stands out; its look may wait for a style sheet. Like a
// real service's, it has layers of its own (a fixed bar and a spinner that turns) and a text field that takes the
// keyboard as soon as it is there.
const std::string redPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Wiki</title>
<link rel="stylesheet" href="/wiki.css">
<style>html, body { margin: 0; height: 100%; background: #d00000; }
#bar { position: fixed; left: 0; top: 0; width: 100%; height: 30px; background: #b00000; will-change: transform; }
#spin { position: absolute; left: 40%; top: 40%; width: 20px; height: 20px; background: #c00000;
        animation: turn 1s linear infinite; }
@keyframes turn { to { transform: rotate(360deg); } }</style></head>
<body><div id="bar"></div><div id="spin"></div>
<textarea autofocus style="position: absolute; left: 10%; top: 60%; width: 30%; height: 40px; border: 0;
                           background: #d00000;"></textarea></body></html>)";

struct HeldCase {
    const char* name;
    // What the server holds back: the page itself, or the style sheet its first drawing waits for.
    const char* held;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldFirstAnswer : public testing::TestWithParam<HeldCase> {};

TEST_P(HeldFirstAnswer, APageWhosePadGotTheKeyboardWhileAnAnswerWasHeldIsDrawnOnceItComes) {
    LoopbackServer web;
    web.serve("/wiki", LoopbackServer::Response{.body = redPage});
    web.serve("/wiki.css", LoopbackServer::Response{.contentType = "text/css", .body = "p { color: black; }"});
    web.hold(GetParam().held);
    writeWorkspaces({{"WIKI_3", "PAD-WIKI-3", web.url("/wiki")}}, "WIKI_3");
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto pad = waitForMainPadSlidIn(90);
    ASSERT_TRUE(pad);
    ASSERT_TRUE(runUntil([&] { return windowShownAt(pad->x, pad->y, pad->width, pad->height); }, 30));

    // The user clicks into the pad while the page is still coming: the pad has the keyboard.
    XTestDriver input;
    const int pageX = pad->x + 60 + (pad->width - 60) / 2, pageY = pad->y + pad->height / 2;
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(pageX, pageY);
            input.click();
            return runUntil([&] { return input.focusIsIn(pad->x, pad->y, pad->width, pad->height); }, 3);
        },
        30))
        << "the pad has the keyboard";
    ASSERT_TRUE(runUntil([&] { return web.hits(GetParam().held) == 1; }, 60)) << "the answer is asked for";
    web.release(GetParam().held);

    // The page's part of the pad, clear of the side strip along its left edge.
    const PixelBox page{pad->x + 60, pad->y, pad->width - 60, pad->height};
    const double area = double(page.width) * page.height;
    DrawnLook look;
    const bool drawn = runUntil(
        [&] {
            look = DrawnLook::grab(page);
            return !look.empty() && look.notColour(page, Rgb{208, 0, 0}, 40) < area / 2;
        },
        60);
    const std::string shot = std::string("held-") + GetParam().name;
    look.save(shot);
    EXPECT_TRUE(drawn) << "the page is not drawn: see screenshots/" << shot << ".png";
    EXPECT_EQ(app.outputCount(webProcessEnded), 0) << "a web process ended";
    EXPECT_TRUE(app.terminate());
}

INSTANTIATE_TEST_SUITE_P(Answers, HeldFirstAnswer,
                         testing::Values(HeldCase{"Page", "/wiki"}, HeldCase{"StyleSheet", "/wiki.css"}),
                         [](const testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

// A text field, and boxes that scroll a layer of their own and are turned from scrolling to clipping and back at
// each frame for a while after the field has the keyboard, as a wiki's editor redraws its frame; many boxes, so
// the first frames after the pad starts compositing meet one.
const std::string scrollersPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Wiki</title><style>
textarea { display: block; width: 90%; height: 120px; }
.box { overflow: auto; display: inline-block; width: 120px; height: 60px; border: 1px solid black; }
.layer { position: relative; z-index: 1; will-change: transform; height: 200px; background: #8cf; }
</style></head><body><textarea id="text"></textarea><div id="boxes"></div><script>
const boxes = document.getElementById("boxes");
for (let i = 0; i < 24; ++i) boxes.insertAdjacentHTML("beforeend", '<div class="box"><div class="layer"></div></div>');
let frame = 0, until = 0;
function step() {
    document.querySelectorAll(".box").forEach((box, i) => box.style.overflow = (frame + i) % 2 ? "auto" : "hidden");
    document.body.getBoundingClientRect();
    ++frame;
    if (performance.now() < until || frame < 120) requestAnimationFrame(step);
    else fetch("/done");
}
document.getElementById("text").addEventListener("focus", () => {
    fetch("/focused");
    until = performance.now() + 3000;
    requestAnimationFrame(step);
}, {once: true});
</script></body></html>)";

TEST(ScrollingBoxes, ABoxThatStopsScrollingInAPageThatStartedCompositingWhenItsFieldGotTheKeyboardEndsNoWebProcess) {
    LoopbackServer web;
    web.serve("/wiki", LoopbackServer::Response{.body = scrollersPage});
    for (const char* path : {"/focused", "/done"})
        web.serve(path, LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    writeWorkspaces({{"WIKI_4", "PAD-WIKI-4", web.url("/wiki")}}, "WIKI_4");
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto pad = waitForMainPadSlidIn(90);
    ASSERT_TRUE(pad);
    ASSERT_TRUE(runUntil([&] { return windowShownAt(pad->x, pad->y, pad->width, pad->height); }, 30));

    // The field lies at the top of the page's part of the pad, right of its side strip.
    XTestDriver input;
    const int fieldX = pad->x + 60 + (pad->width - 60) / 3, fieldY = pad->y + 60;
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(fieldX, fieldY);
            input.click();
            return runUntil([&] { return web.hits("/focused") > 0; }, 5);
        },
        40))
        << "the field has the keyboard";
    EXPECT_TRUE(runUntil([&] { return web.hits("/done") > 0 || app.outputCount(webProcessEnded) > 0; }, 90));
    EXPECT_EQ(app.outputCount(webProcessEnded), 0) << "a web process ended";
    EXPECT_EQ(web.hits("/done"), 1) << "the page went through its frames";
    EXPECT_TRUE(app.terminate());
}

} // namespace
