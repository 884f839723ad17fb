// The real program under Xvfb with openbox and a loopback page that reports what its keys did: Ctrl+arrows in
// the page's text field move and select by word while the pad stays put, also when the field is in a frame of
// the page's own or of another origin, a key the page uses itself stays with it, and only the keys the page
// leaves unhandled reach the pad commands; outside the field Ctrl+arrows move the pad. A pad brought in by its
// global shortcut while another program has the keyboard takes the keys typed next. Input goes through XTest.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include <X11/keysym.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace tav::test;

namespace {

constexpr const char* kWorkspace = "127.0.0.1__K";

// A text field over the whole page. A click puts the caret at the end of its text; Escape leaves the field;
// Ctrl+N is the field's own key, and so is Ctrl+Z on /page-with-own-undo, as in an editor with its own history; each
// change of the text is reported with its kind and the new length. Every report is a request of /report with what
// happened as its query.
constexpr const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>K</title><style>
html, body { margin: 0; height: 100%; } input { position: fixed; inset: 0; width: 100%; height: 100%; font-size: 20px; }
</style></head><body><input id="f" value="alpha beta gamma"><script>
const f = document.getElementById('f');
const report = what => fetch('/report?' + what);
const ownUndo = location.pathname === '/page-with-own-undo';
f.addEventListener('click', () => { f.setSelectionRange(16, 16); report('ready'); });
addEventListener('keydown', e => {
  if (e.ctrlKey && e.key === 'n' && document.activeElement === f) { e.preventDefault(); report('ctrl-n'); }
  if (ownUndo && e.ctrlKey && e.key === 'z') { e.preventDefault(); report('own-undo'); }
  if (e.key === 'Escape') { f.blur(); report('blurred'); }
  if (e.key.length === 1 && !e.ctrlKey && !e.altKey) report('typed-' + e.key);
});
f.addEventListener('input', e => report('input-' + e.inputType + '-' + f.value.length));
addEventListener('keyup', e => {
  if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') report('caret-' + f.selectionStart + '-' + f.selectionEnd);
});
</script></body></html>)";

int globalInt(const char* key) {
    const auto prefs = storedDocument("globalPrefs");
    return prefs && prefs->contains(key) && (*prefs)[key].is_number_integer() ? (*prefs)[key].get<int>() : -1;
}

// The page above with a text area for its field, as a wiki's note editor has.
std::string withTextArea() {
    std::string page = kPage;
    page.replace(page.find("input {"), 5, "#f");
    const std::string field = R"(<input id="f" value="alpha beta gamma">)";
    page.replace(page.find(field), field.size(), R"(<textarea id="f">alpha beta gamma</textarea>)");
    return page;
}

// A page in a frame over the whole of another page.
std::string framing(const std::string& frameAddress) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><style>html, body { margin: 0; height: 100%; } "
           "iframe { position: fixed; inset: 0; width: 100%; height: 100%; border: 0; }</style></head><body>"
           "<iframe src=\"" +
           frameAddress + "\"></iframe></body></html>";
}

class PadKeysApp : public testing::Test {
  protected:
    void SetUp() override { startOn("/page"); }

    void startOn(const std::string& path) {
        web.serve("/page", LoopbackServer::Response{.body = kPage});
        web.serve("/page-with-own-undo", LoopbackServer::Response{.body = kPage});
        // The page again, a frame of its own appearing after the click that put the caret in its field.
        std::string late = kPage;
        late.replace(late.find("</body>"), 7,
                     "<script>f.addEventListener('click', () => { const i = document.createElement('iframe'); "
                     "i.onload = () => report('frame-loaded'); i.src = '/late'; document.body.appendChild(i); }, "
                     "{once: true});</script></body>");
        web.serve("/page-with-late-frame", LoopbackServer::Response{.body = late});
        web.serve("/late", LoopbackServer::Response{.body = "<!doctype html><p>late</p>"});
        web.serve("/text-area", LoopbackServer::Response{.body = withTextArea()});
        web.serve("/same-origin-frame", LoopbackServer::Response{.body = framing("/text-area")});
        // Another origin on the same server: the frame's own requests go back to it there.
        web.serve(
            "/other-origin-frame",
            LoopbackServer::Response{.body = framing("http://localhost:" + std::to_string(web.port()) + "/text-area")});
        web.serve("/report", [this](const std::string&, const std::string& query) {
            reports.push_back(query);
            return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
        });
        // The workspace in front and slid in, on the right; Ctrl+Alt+J is its shortcut.
        writeWorkspaces({{kWorkspace, "PAD-K", web.url(path)}}, kWorkspace, [](tav::WorkspacePrefs& prefs) {
            prefs.shortcutCombo = {38, 0x900};
        });
        app.emplace();
        ASSERT_TRUE(app->started());
        const auto placed = waitForMainPadSlidIn();
        ASSERT_TRUE(placed);
        pad = *placed;
        ASSERT_TRUE(runUntil([&] { return web.hits(path) > 0; }, 60));
        ASSERT_EQ(globalInt("mainPosition"), 6);
    }

    bool reported(const std::string& what, long times = 1) const {
        return std::count(reports.begin(), reports.end(), what) >= times;
    }
    // What the page reported, for a failure's message.
    std::string seen() const {
        std::string all = "reported:";
        for (const auto& report : reports)
            all += " " + report;
        return all;
    }

    // A click into the page's field, repeated until the page has the keyboard with the caret at the end.
    void clickIntoTheField() {
        const int x = pad.x + pad.width - 80, y = pad.y + pad.height / 2;
        ASSERT_TRUE(runUntil(
            [&] {
                reports.clear();
                input.moveTo(x, y);
                input.click();
                return runUntil([&] { return reported("ready"); }, 3) &&
                       input.focusIsIn(pad.x, pad.y, pad.width, pad.height);
            },
            30))
            << "the page's field has the keyboard";
    }

    // The page's word that its focus left the field may come after the first key: pressed until the pad goes.
    bool ctrlArrowUntilThePadMoves(unsigned long key, int bit) {
        return runUntil(
            [&] {
                input.key(key, {XK_Control_L});
                return runUntil([&] { return (globalInt("mainPosition") & bit) != 0; }, 1);
            },
            15);
    }

    LoopbackServer web;
    std::vector<std::string> reports;
    std::optional<ProgramUnderTest> app;
    XTestDriver input;
    ScreenRect pad;
};

TEST_F(PadKeysApp, CtrlArrowsInAPageFieldMoveByWordAndOnlyKeysThePageLeavesReachThePadCommands) {
    clickIntoTheField();
    ASSERT_FALSE(HasFatalFailure());

    input.key(XK_Left, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return reported("caret-11-11"); }, 10)) << "the caret moves a word back";
    input.key(XK_Left, {XK_Control_L, XK_Shift_L});
    EXPECT_TRUE(runUntil([&] { return reported("caret-6-11"); }, 10)) << "and selects the word before";
    // The page keeps Ctrl+N: the index page does not come in.
    input.key(XK_n, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return reported("ctrl-n"); }, 10));
    runFor(0.5);
    EXPECT_EQ(globalInt("mainPosition"), 6) << "the pad stays on the right";
    EXPECT_EQ(storedMainState(), 0);
    EXPECT_EQ(storedFocusedWorkspace(), kWorkspace);

    // Out of the field the page leaves Ctrl+N: it brings the index page in.
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return reported("blurred"); }, 10));
    input.key(XK_n, {XK_Control_L});
    EXPECT_TRUE(runUntil([] { return storedFocusedWorkspace() == "_____indexPage"; }, 10)) << storedFocusedWorkspace();
    EXPECT_EQ(storedMainState(), 0);
}

// The engine never hands Control+arrows back, not even with nothing editable focused.
TEST_F(PadKeysApp, CtrlArrowsOnAPageWithoutEditableFocusMoveThePad) {
    clickIntoTheField();
    ASSERT_FALSE(HasFatalFailure());
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return reported("blurred"); }, 10));
    EXPECT_TRUE(ctrlArrowUntilThePadMoves(XK_Left, 1)) << "the pad moves to the left";
    EXPECT_TRUE(ctrlArrowUntilThePadMoves(XK_Right, 2)) << "and back to the right";
    EXPECT_EQ(storedMainState(), 0);
}

// A frame that loads while the field has the keyboard (an advertisement, a chat widget) has not been given the
// keyboard and says nothing.
class PadKeysBesideALateFrame : public PadKeysApp {
  protected:
    void SetUp() override { startOn("/page-with-late-frame"); }
};

TEST_F(PadKeysBesideALateFrame, AFrameLoadingBesideTheFieldLeavesCtrlArrowsWithTheField) {
    clickIntoTheField();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return reported("frame-loaded"); }, 10)) << seen();
    input.key(XK_Left, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return reported("caret-11-11"); }, 10)) << "the caret moves a word back; " << seen();
    runFor(0.5);
    EXPECT_EQ(globalInt("mainPosition"), 6) << "the pad stays on the right";
    EXPECT_EQ(storedMainState(), 0);
}

// The top document sees only the frame element, not the field the frame holds; the frame speaks for itself.
class PadKeysInFrames : public PadKeysApp, public testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override { startOn(GetParam()); }
};

TEST_P(PadKeysInFrames, CtrlArrowsInAFramesFieldMoveByWordAndThePadStays) {
    clickIntoTheField();
    ASSERT_FALSE(HasFatalFailure());

    input.key(XK_Left, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return reported("caret-11-11"); }, 10)) << "the caret moves a word back";
    input.key(XK_Left, {XK_Control_L, XK_Shift_L});
    EXPECT_TRUE(runUntil([&] { return reported("caret-6-11"); }, 10)) << "and selects the word before";
    input.key(XK_q);
    EXPECT_TRUE(runUntil([&] { return reported("typed-q"); }, 10)) << "keys typed next reach the field";
    runFor(0.5);
    EXPECT_EQ(globalInt("mainPosition"), 6) << "the pad stays on the right";
    EXPECT_EQ(storedMainState(), 0);

    // Out of the field, still in the frame, they move the pad.
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return reported("blurred"); }, 10));
    EXPECT_TRUE(ctrlArrowUntilThePadMoves(XK_Left, 1)) << "the pad moves to the left";
}

INSTANTIATE_TEST_SUITE_P(Origins, PadKeysInFrames, testing::Values("/same-origin-frame", "/other-origin-frame"),
                         [](const auto& info) {
                             return std::string(info.param).find("same") != std::string::npos ? "sameOrigin"
                                                                                              : "otherOrigin";
                         });

TEST_F(PadKeysApp, PadBroughtInByItsShortcutTakesTheKeysTypedNextFromAnotherProgram) {
    clickIntoTheField();
    ASSERT_FALSE(HasFatalFailure());
    input.key(XK_j, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([] { return storedMainState() == 1; }, 10));

    // Another program's window, where the user types for a while.
    Gtk::Window other;
    other.set_title("Other");
    other.set_default_size(400, 200);
    other.move(100, 100);
    Gtk::Entry entry;
    other.add(entry);
    other.show_all();
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(300, 150);
            input.click();
            input.key(XK_x);
            return runUntil([&] { return !entry.get_text().empty(); }, 2);
        },
        30))
        << "the other window has the keyboard";
    runFor(1.0);

    reports.clear();
    input.key(XK_j, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([] { return storedMainState() == 0; }, 10));
    const auto typed = entry.get_text();
    EXPECT_TRUE(runUntil(
        [&] {
            input.key(XK_q);
            return runUntil([&] { return reported("typed-q"); }, 1);
        },
        10))
        << "the page gets the keys";
    EXPECT_EQ(entry.get_text(), typed) << "the other window got none of them";
}

// The engine keeps the undo history but binds no key to it: the keys the page leaves unhandled do.
class PadKeysUndo : public PadKeysApp, public testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override { startOn(GetParam()); }
};

TEST_P(PadKeysUndo, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoesInAPageField) {
    clickIntoTheField();
    ASSERT_FALSE(HasFatalFailure());
    input.key(XK_x);
    ASSERT_TRUE(runUntil([&] { return reported("input-insertText-17"); }, 10));

    input.key(XK_z, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return reported("input-historyUndo-16"); }, 10)) << "Ctrl+Z takes the x back";
    input.key(XK_z, {XK_Control_L, XK_Shift_L});
    EXPECT_TRUE(runUntil([&] { return reported("input-historyRedo-17"); }, 10)) << "Ctrl+Shift+Z puts it again";
    input.key(XK_z, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return reported("input-historyUndo-16", 2); }, 10));
    input.key(XK_y, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return reported("input-historyRedo-17", 2); }, 10)) << "so does Ctrl+Y";
    EXPECT_EQ(storedFocusedWorkspace(), kWorkspace);
    EXPECT_EQ(storedMainState(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, PadKeysUndo, testing::Values("/page", "/other-origin-frame"), [](const auto& info) {
    return std::string(info.param) == "/page" ? "inThePage" : "inAFrameOfAnotherOrigin";
});

// An editor that keeps its own history handles Ctrl+Z itself; the engine's history must not undo as well.
class PadKeysOnAnEditorWithItsOwnUndo : public PadKeysApp {
  protected:
    void SetUp() override { startOn("/page-with-own-undo"); }
};

TEST_F(PadKeysOnAnEditorWithItsOwnUndo, APageHandlingCtrlZItselfIsNotUndoneAgain) {
    clickIntoTheField();
    ASSERT_FALSE(HasFatalFailure());
    input.key(XK_x);
    ASSERT_TRUE(runUntil([&] { return reported("input-insertText-17"); }, 10));
    input.key(XK_z, {XK_Control_L});
    ASSERT_TRUE(runUntil([&] { return reported("own-undo"); }, 10));
    runFor(0.5);
    EXPECT_FALSE(reported("input-historyUndo-16"));
}

} // namespace
