// The real program under Xvfb with openbox, its pad at the right edge where the first launch puts it, and a page
// whose text box has the keyboard. The page's alert, confirm or sign-in, or a sub pad's confirm, is answered
// with keys through the X server; the keys typed next, without a click, reach the text box the user was in. A
// wide alert lies wholly on the screen (the screen is 1280 pixels wide here, 1600 in the run of the same case
// that ctest names "...OnA1600PixelScreen"), and Escape on a prompt gives the page null.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/ShownWindows.hpp"
#include "support/WindowProperties.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace tav::test;

namespace {

constexpr const char* kWorkspace = "127.0.0.1__K";

// A paragraph: its alert is drawn at the readable width, wider than the pad.
constexpr const char* kParagraph =
    "Your draft has not been sent yet. The server answered that the conversation was archived while you were "
    "writing, so the reply is kept here until you choose where it should go: back into the archived "
    "conversation, into a new one, or nowhere at all.";

// A text box over the whole page, with the keyboard from the start; what is typed into it goes to /typed, tagged
// with the page's name, and a click into it to /ready. Keys ask:
// 1 an alert and then a prompt (its answer goes to /answer), 2 a confirm, 3 a page behind a sign-in, 4 a sub pad.
std::string page(const std::string& name) {
    return R"(<!doctype html><html><head><meta charset="utf-8"><title>)" + name +
           R"(</title><style>html, body { margin: 0; height: 100%; } textarea { box-sizing: border-box; width: 100%;
height: 100%; font-size: 20px; }</style></head><body><textarea id="box" autofocus></textarea><script>
const box = document.getElementById('box');
fetch('/loaded?)" +
           name + R"(');
addEventListener('click', () => fetch('/ready?)" +
           name + R"('));
box.addEventListener('focus', () => fetch('/focused?)" +
           name + R"('));
box.addEventListener('input', () => fetch('/typed?)" +
           name + R"(:' + encodeURIComponent(box.value)));
box.addEventListener('keydown', e => {
  const ask = {
    '1': () => { alert(')" +
           kParagraph + R"('); fetch('/answer?' + encodeURIComponent(JSON.stringify(prompt('Your name?', 'def')))); },
    '2': () => confirm('Send it now?'),
    '3': () => { location.href = '/signin'; },
    '4': () => { window.open('/sub'); },
  }[e.key];
  if (!ask) return;
  e.preventDefault();
  setTimeout(ask, 0);
});
</script></body></html>)";
}

// The whole screen, written under the build folder; its path.
std::string screenshot(const std::string& name) {
    const std::string path = screenshotFolder() + "/" + name + ".png";
    return saveScreenshot(path) ? path : "(no screenshot)";
}

struct ScreenSize {
    int width = 0, height = 0;
};

ScreenSize screenSize() {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) return {};
    return {DisplayWidth(display.get(), DefaultScreen(display.get())),
            DisplayHeight(display.get(), DefaultScreen(display.get()))};
}

// The program's top-level windows the window manager shows now, dialogs left out, in root coordinates.
std::vector<ScreenRect> programPads(pid_t program) {
    std::vector<ScreenRect> pads;
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
    const std::set<unsigned long> dialogs = dialogWindows();
    for (const unsigned long window :
         longsProperty(display.get(), DefaultRootWindow(display.get()), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto pid = longsProperty(display.get(), window, "_NET_WM_PID", XA_CARDINAL);
        if (pid.empty() || long(pid.front()) != long(program) || dialogs.contains(window)) continue;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display.get(), window, &attributes) || attributes.map_state != IsViewable) continue;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), 0, 0, &x, &y, &child);
        pads.push_back({x, y, attributes.width, attributes.height});
    }
    return pads;
}

// Asks the window manager to move the window's frame to x, y, as a pager moving it for the user does; the
// program meets the same moves as from a drag of its title bar.
void moveAsTheUserWould(unsigned long window, int x, int y) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "_NET_MOVERESIZE_WINDOW", False);
    event.xclient.format = 32;
    // North-west gravity (the frame's corner), x and y given, from a pager: the user's own move.
    event.xclient.data.l[0] = NorthWestGravity | 1 << 8 | 1 << 9 | 2 << 12;
    event.xclient.data.l[1] = x;
    event.xclient.data.l[2] = y;
    XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display.get());
}

// Pings the window's program as the window manager does and waits for its answer: it has then handled every event
// the X server sent it before, the ones that placed the window included.
bool pingAnswered(unsigned long window) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
    const Window root = DefaultRootWindow(display.get());
    const Atom protocols = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display.get(), "_NET_WM_PING", False);
    XSelectInput(display.get(), root, SubstructureNotifyMask);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = 4711;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display.get(), window, False, NoEventMask, &event);
    XFlush(display.get());
    return runUntil(
        [&] {
            XEvent answer{};
            while (XCheckTypedWindowEvent(display.get(), root, ClientMessage, &answer))
                if (answer.xclient.message_type == protocols && Atom(answer.xclient.data.l[0]) == ping &&
                    answer.xclient.data.l[1] == 4711)
                    return true;
            return false;
        },
        20);
}

struct KeyboardCase {
    const char* name;
    // The key that makes the page ask.
    KeySym key;
    bool signIn = false;
    // The question is asked in a sub pad the page opens first.
    bool subPad = false;
};

class PageDialogAtTheRightEdge : public testing::Test {
  protected:
    void SetUp() override {
        web.serve("/page", LoopbackServer::Response{.body = page("main")});
        web.serve("/signin", LoopbackServer::Response{.body = page("signed-in")});
        web.serve("/sub", LoopbackServer::Response{.body = page("sub")});
        web.requireBasicAuth("/signin", "ann", "s3cret");
        for (const char* path : {"/loaded", "/ready", "/focused", "/typed", "/answer"})
            web.serve(path, [this, path](const std::string&, const std::string& query) {
                heard.push_back(std::string(path) + "?" + query);
                return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
            });
        writeWorkspaces({{kWorkspace, "PAD-K", web.url("/page")}}, kWorkspace);
        screen = screenSize();
        app.emplace();
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(runUntil([] { return storedMainState() == 0; }, 60));
        ASSERT_TRUE(runUntil(
            [&] {
                const auto placed = storedMainPadOnScreen(screen.height);
                if (!placed || placed->x < 0 || placed->x + placed->width > screen.width) return false;
                pad = *placed;
                return true;
            },
            30))
            << "the pad is on the screen";
        ASSERT_GT(pad.x + pad.width, screen.width - 40) << "the first launch puts the pad at the right edge";
        // Stored as it starts to slide in: a click before it got there would land on the desktop and send it out.
        ASSERT_TRUE(runUntil([&] { return windowShownAt(pad.x, pad.y, pad.width, pad.height); }, 30))
            << "the pad slid in";
    }

    bool heardFrom(const std::string& line) { return std::find(heard.begin(), heard.end(), line) != heard.end(); }
    // The query of the first request of the path.
    std::optional<std::string> heardAt(const std::string& path) {
        for (const std::string& line : heard)
            if (line.starts_with(path + "?")) return line.substr(path.size() + 1);
        return std::nullopt;
    }

    // A click into the page's text box, again until the page says it has the keyboard.
    void clickInto(const ScreenRect& where, const std::string& name) {
        ASSERT_TRUE(runUntil(
            [&] {
                input.moveTo(where.x + where.width / 2, where.y + where.height / 2);
                input.click();
                return runUntil([&] { return heardFrom("/ready?" + name); }, 3) &&
                       input.focusIsIn(where.x, where.y, where.width, where.height);
            },
            30))
            << "the text box of " << name << " at " << where.x << "," << where.y << " " << where.width << "x"
            << where.height << " has the keyboard; the page said " << testing::PrintToString(heard) << "; see "
            << screenshot("page-dialog-keyboard-click-into-" + name);
    }

    // Waits for a dialog that holds the keyboard, another than the one answered last; its frame on the screen.
    std::optional<DialogFrame> dialogWithTheKeyboard() {
        std::optional<DialogFrame> found;
        const bool held = runUntil(
            [&] {
                const auto frames = shownDialogFrames();
                if (frames.size() != 1 || frames.front().window == answered) return false;
                found = frames.front();
                return input.focusIsIn(found->x, found->y, found->width, found->height) || focusInsideClient(*found);
            },
            20);
        if (!held) return std::nullopt;
        answered = found->window;
        return found;
    }

    // The one dialog shown, once it satisfies `where` and has held still for five reads; the last read otherwise.
    DialogFrame settledDialog(DialogFrame settled, const std::function<bool(const DialogFrame&)>& where) {
        int same = 0;
        runUntil(
            [&] {
                const auto frames = shownDialogFrames();
                if (frames.size() != 1) return false;
                const DialogFrame& now = frames.front();
                same = now.x == settled.x && now.y == settled.y && now.width == settled.width ? same + 1 : 0;
                settled = now;
                return same >= 5 && where(now);
            },
            30);
        return settled;
    }

    // The page's alert, wider than the pad, once it holds the keyboard and has held still: placed once it has
    // its size, which it takes after it shows, so on a loaded machine it may stand at the window manager's first
    // place for a while.
    void askTheWideAlert(DialogFrame& settled) {
        ASSERT_NO_FATAL_FAILURE(clickInto(pad, "main"));
        input.key(XK_1);
        const auto dialog = dialogWithTheKeyboard();
        ASSERT_TRUE(dialog) << "the alert holds the keyboard";
        settled = settledDialog(
            *dialog, [&](const DialogFrame& now) { return now.x >= 0 && now.x + now.width <= screen.width; });
    }

    void answerTheAlertAndCancelThePrompt() {
        input.key(XK_Return);
        ASSERT_TRUE(dialogWithTheKeyboard()) << "the prompt follows";
        input.key(XK_Escape);
        EXPECT_TRUE(runUntil([&] { return heardAt("/answer").has_value(); }, 20));
    }

    // The focus lies in the dialog's own window, inside its frame.
    bool focusInsideClient(const DialogFrame& frame) {
        const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display.get(), &focus, &revert);
        if (focus == 0 || focus == PointerRoot) return false;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display.get(), focus, &attributes) || attributes.map_state != IsViewable)
            return false;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display.get(), focus, DefaultRootWindow(display.get()), 0, 0, &x, &y, &child);
        return x >= frame.x && y >= frame.y && x + attributes.width <= frame.x + frame.width &&
               y + attributes.height <= frame.y + frame.height;
    }

    LoopbackServer web;
    // The dialog last found holding the keyboard: the keys sent to it answer it.
    unsigned long answered = 0;
    std::vector<std::string> heard;
    ScreenSize screen;
    std::optional<ProgramUnderTest> app;
    XTestDriver input;
    ScreenRect pad;
};

class PageDialogKeyboard : public PageDialogAtTheRightEdge, public testing::WithParamInterface<KeyboardCase> {};

TEST_P(PageDialogKeyboard, TheKeysTypedAfterTheAnswerReachTheTextBoxTheUserWasIn) {
    const KeyboardCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(clickInto(pad, "main"));
    std::string asking = "main";
    ScreenRect asker = pad;
    if (c.subPad) {
        input.key(XK_4);
        std::vector<ScreenRect> pads;
        ASSERT_TRUE(runUntil(
            [&] {
                pads = programPads(app->pid());
                return heardFrom("/loaded?sub") && pads.size() >= 2;
            },
            30))
            << "the sub pad shows";
        for (const ScreenRect& shown : pads)
            if (shown.x != pad.x || shown.width != pad.width) asker = shown;
        asking = "sub";
        ASSERT_NO_FATAL_FAILURE(clickInto(asker, asking));
    }
    input.key(c.key);

    std::string typedBy = asking;
    if (c.signIn) {
        // On a loaded machine the engine may give up a first try while it is typed into; the page then asks again.
        for (int asked = 0; asked < 3 && !heardFrom("/loaded?signed-in"); ++asked) {
            ASSERT_TRUE(dialogWithTheKeyboard())
                << "the sign-in holds the keyboard (try " << asked + 1
                << ", dialogs shown: " << shownDialogFrames().size() << ", the server asked " << web.authRequests()
                << " times); the page said " << testing::PrintToString(heard);
            input.type("ann");
            input.key(XK_Tab);
            input.type("s3cret");
            input.key(XK_Return);
            runUntil([&] { return shownDialogFrames().empty(); }, 10);
            runUntil([&] { return heardFrom("/loaded?signed-in") || !shownDialogFrames().empty(); }, 30);
        }
        ASSERT_TRUE(heardFrom("/loaded?signed-in")) << "the page behind the sign-in loaded";
        typedBy = "signed-in";
        // Its box takes the keyboard as the page settles, a moment after its script ran.
        runUntil([&] { return heardFrom("/focused?signed-in"); }, 10);
    } else {
        const auto dialog = dialogWithTheKeyboard();
        ASSERT_TRUE(dialog) << "the dialog holds the keyboard";
        input.key(XK_Return);
    }

    if (c.key == XK_1) {
        // The prompt that follows the alert: Escape cancels it.
        ASSERT_TRUE(dialogWithTheKeyboard()) << "the prompt holds the keyboard";
        input.key(XK_Escape);
        ASSERT_TRUE(runUntil([&] { return heardAt("/answer").has_value(); }, 20)) << "the prompt answers the page";
        EXPECT_EQ(heardAt("/answer"), "null") << "a cancelled prompt answers null, not the empty text";
    }

    ASSERT_TRUE(runUntil([&] { return shownDialogFrames().empty(); }, 10)) << "the dialog is gone";
    const bool backInThePad =
        runUntil([&] { return input.focusIsIn(asker.x, asker.y, asker.width, asker.height); }, 10);
    input.type("zz");
    EXPECT_TRUE(runUntil([&] { return heardFrom("/typed?" + typedBy + ":zz"); }, 10))
        << "the keys typed without a click reach the text box; the pad " << (backInThePad ? "has" : "never got")
        << " the keyboard back; see " << screenshot("page-dialog-keyboard-after-answer");
    EXPECT_TRUE(backInThePad) << "the pad that asked has the keyboard again";
}

INSTANTIATE_TEST_SUITE_P(Questions, PageDialogKeyboard,
                         testing::Values(KeyboardCase{"AlertThenPrompt", XK_1}, KeyboardCase{"Confirm", XK_2},
                                         KeyboardCase{"SignIn", XK_3, true},
                                         KeyboardCase{"SubPadConfirm", XK_2, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wide alert over the pad at the right edge lies wholly on the screen, its frame included.
TEST_F(PageDialogAtTheRightEdge, AWideAlertOverThePadAtTheRightEdgeLiesOnTheScreen) {
    DialogFrame settled;
    ASSERT_NO_FATAL_FAILURE(askTheWideAlert(settled));
    // Drawn by then: it has held still for five reads.
    const std::string shot = screenshot("page-dialog-at-the-right-edge-" + std::to_string(screen.width));
    EXPECT_GT(settled.width, pad.width) << "the alert is wider than its pad";
    EXPECT_GE(settled.x, 0);
    EXPECT_GE(settled.y, 0);
    EXPECT_LE(settled.x + settled.width, screen.width)
        << "the alert at " << settled.x << "," << settled.y << " " << settled.width << "x" << settled.height
        << " reaches " << settled.x + settled.width - screen.width << " px past the right edge of the " << screen.width
        << " px screen; see " << shot;
    EXPECT_LE(settled.y + settled.height, screen.height);
    // Still over its pad: centred on it as far as the screen lets it be.
    EXPECT_LT(settled.x, pad.x);
    EXPECT_GT(settled.x + settled.width, pad.x + pad.width / 2);
    ASSERT_NO_FATAL_FAILURE(answerTheAlertAndCancelThePrompt());
}

// An alert the user moves aside stays where they put it: it is placed over its pad once, not held there.
TEST_F(PageDialogAtTheRightEdge, AnAlertTheUserMovesAsideStaysWhereTheyPutIt) {
    DialogFrame placed;
    ASSERT_NO_FATAL_FAILURE(askTheWideAlert(placed));
    ASSERT_LE(placed.x + placed.width, screen.width) << "the alert is placed on the screen";

    // A move before the program has seen its own come to an end would come before the user could make one.
    ASSERT_TRUE(pingAnswered(placed.window)) << "the program answers";
    constexpr int dx = -300, dy = -150;
    moveAsTheUserWould(placed.window, placed.x + dx, placed.y + dy);
    const DialogFrame moved = settledDialog(placed, [&](const DialogFrame& now) { return now.x < placed.x + dx / 2; });
    EXPECT_LT(moved.x, placed.x + dx / 2)
        << "the alert went where it was moved, from " << placed.x << "," << placed.y << " to " << moved.x << ","
        << moved.y << "; see " << screenshot("page-dialog-moved-aside");
    EXPECT_LT(moved.y, placed.y + dy / 2);
    ASSERT_NO_FATAL_FAILURE(answerTheAlertAndCancelThePrompt());
}

} // namespace
