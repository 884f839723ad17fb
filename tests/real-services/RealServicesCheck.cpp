// The real program under Xvfb with real services on loopback, started by tests/real-services/session: a web chat
// client over an IRC server, a wiki whose note editor sits in a frame, and a desktop notification server that
// runs a note's action on a left click. Each case drives the program as a user would, through XTest, and asks
// the services what came of it. No web process of the program may end on its own.
//
// A step known to fail today can be named in TAV_REAL_SERVICES_KNOWN_FAILING (names separated by spaces or
// commas): its failure is then reported but does not fail the run, and a named step that passes says so. The
// steps: wiki-drawn, wiki-writable, wiki-new-note, wiki-new-note-no-web-process-ended, wiki-note-saved,
// wiki-no-web-process-ended; chat-link-shown, chat-link-opens, chat-link-no-web-process-ended, chat-reply-kept,
// chat-note-shown, chat-note-opens-conversation, chat-no-web-process-ended.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace tav::test;

namespace {

// Generous: the services and the program share a machine that may be busy.
constexpr double kLong = 180;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::set<std::string> knownFailing() {
    std::set<std::string> names;
    std::string all = environment("TAV_REAL_SERVICES_KNOWN_FAILING");
    for (char& c : all)
        if (c == ',') c = ' ';
    std::istringstream in(all);
    for (std::string name; in >> name;)
        names.insert(name);
    return names;
}

// One step's outcome: a failure unless the step is named as known to fail.
void check(const std::string& step, bool passed, const std::string& what) {
    const bool known = knownFailing().count(step) > 0;
    if (passed) {
        std::cerr << "real-services: step " << step << " passed" << (known ? " (named as known to fail)" : "") << "\n";
        return;
    }
    if (known) {
        std::cerr << "real-services: step " << step << " FAILED as known: " << what << "\n";
        return;
    }
    ADD_FAILURE() << "step " << step << ": " << what;
}

// The lines of the program's log that say one of its web processes ended.
std::vector<std::string> endedWebProcesses(const ProgramUnderTest& app) {
    std::vector<std::string> ended;
    for (const auto& line : app.outputLines())
        if (line.find("web process of pad ") != std::string::npos && line.find(" ended") != std::string::npos)
            ended.push_back(line);
    return ended;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines)
        all += "\n  " + line;
    return all;
}

// A person on IRC: registers, joins the channel, answers the server's pings, and keeps every line it reads.
class IrcBot {
  public:
    IrcBot(int port, std::string nick) : nick_(std::move(nick)) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        reader_ = std::thread([this] { read(); });
        send("NICK " + nick_);
        send("USER " + nick_ + " 0 * :" + nick_);
    }
    ~IrcBot() {
        if (fd_ < 0) return;
        send("QUIT :bye");
        shutdown(fd_, SHUT_RDWR);
        reader_.join();
        close(fd_);
    }
    IrcBot(const IrcBot&) = delete;
    IrcBot& operator=(const IrcBot&) = delete;

    bool connected() const { return fd_ >= 0; }
    void send(const std::string& line) {
        std::lock_guard lock(sendMutex_);
        const std::string wire = line + "\r\n";
        for (std::size_t sent = 0; sent < wire.size();) {
            const ssize_t n = ::send(fd_, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += std::size_t(n);
        }
    }
    // Whether a line read so far holds every fragment.
    bool heard(const std::vector<std::string>& fragments) const {
        std::lock_guard lock(linesMutex_);
        for (const auto& line : lines_) {
            bool all = true;
            for (const auto& fragment : fragments)
                all = all && line.find(fragment) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::string heardLines() const {
        std::lock_guard lock(linesMutex_);
        return joined(lines_);
    }

  private:
    void read() {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            pending.append(buffer, std::size_t(n));
            for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (line.rfind("PING ", 0) == 0) send("PONG " + line.substr(5));
                std::lock_guard lock(linesMutex_);
                lines_.push_back(line);
            }
        }
    }

    std::string nick_;
    int fd_ = -1;
    std::thread reader_;
    std::mutex sendMutex_;
    mutable std::mutex linesMutex_;
    std::vector<std::string> lines_;
};

// The notification server's note windows on screen now: override-redirect windows of its class.
std::vector<PixelBox> notificationWindows() {
    std::vector<PixelBox> boxes;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return boxes;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            XClassHint hint{};
            if (!XGetClassHint(display, children[i], &hint)) continue;
            const bool ours = hint.res_class && std::string(hint.res_class) == "Dunst";
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
            if (ours && attributes.width > 1 && attributes.height > 1)
                boxes.push_back(PixelBox{attributes.x, attributes.y, attributes.width, attributes.height});
        }
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    return boxes;
}

// Keys as a person types them, one keysym per character of plain text.
void type(XTestDriver& input, const std::string& text) {
    for (char c : text) {
        if (c == ' ')
            input.key(XK_space);
        else if (c == '-')
            input.key(XK_minus);
        else if (c >= '0' && c <= '9')
            input.key(XK_0 + (c - '0'));
        else
            input.key(XK_a + (c - 'a'));
    }
}

class RealServices : public testing::Test {
  protected:
    void SetUp() override {
        if (environment("TAV_CHAT_URL").empty() || environment("TAV_WIKI_URL").empty())
            GTEST_SKIP() << "the services are not running: start this through tests/real-services/run";
    }

    // Starts the program with these workspaces, the first one in front, and waits until its pad is in.
    void start(const std::vector<StoredWorkspace>& workspaces) {
        writeWorkspaces(workspaces, workspaces.front().workspaceID);
        app.emplace();
        ASSERT_TRUE(app->started());
        const auto placed = waitForMainPadSlidIn(kLong);
        ASSERT_TRUE(placed) << "the pad of the workspace in front came in";
        pad = *placed;
        // The page's part of the pad, clear of the side strip along its left edge.
        page = PixelBox{pad.x + 60, pad.y, pad.width - 60, pad.height};
    }

    DrawnLook look(const std::string& name) {
        DrawnLook drawn = DrawnLook::grab(PixelBox{0, 0, 1280, 800});
        drawn.save("real-services-" + environment("TAV_REAL_SERVICES_RUN") + name);
        return drawn;
    }

    // Drawn: lines of text on the page, not a plain pad.
    bool pageDrawn() {
        const DrawnLook drawn = DrawnLook::grab(page);
        return !drawn.empty() && drawn.inkRows(page) >= 40;
    }

    // The page drew the same twice, half a second apart.
    bool settled() {
        const DrawnLook first = DrawnLook::grab(page);
        runFor(0.5);
        return !first.empty() && DrawnLook::grab(page).differing(first, page) == 0;
    }

    void clickAt(int x, int y) {
        input.moveTo(x, y);
        input.click();
    }

    // The engine may hand a page a click before keys typed earlier, so each click or text waits until the page
    // has drawn what it did.
    void clickAndWait(int x, int y) {
        const DrawnLook before = DrawnLook::grab(page);
        clickAt(x, y);
        runUntil([&] { return DrawnLook::grab(page).differing(before, page) > 0 && settled(); }, kLong);
    }
    void typeAndWait(const std::string& text) {
        const DrawnLook before = DrawnLook::grab(page);
        type(input, text);
        runUntil([&] { return DrawnLook::grab(page).differing(before, page) > 0 && settled(); }, kLong);
    }

    void expectNoWebProcessEnded(const std::string& step) {
        const auto ended = endedWebProcesses(*app);
        check(step, ended.empty(), "a web process of the program ended:" + joined(ended));
    }

    std::optional<ProgramUnderTest> app;
    ScreenRect pad;
    PixelBox page;
    XTestDriver input;
};

// The wiki's server keeps each note as a file: "field: value" lines, a blank line, then the text.
std::optional<std::string> savedNoteText(const std::string& title) {
    std::ifstream in(std::filesystem::path(environment("TAV_WIKI_FOLDER")) / "tiddlers" / (title + ".tid"));
    if (!in) return std::nullopt;
    std::string line;
    while (std::getline(in, line) && !line.empty()) {
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    return body;
}

bool draftOnServer() {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(environment("TAV_WIKI_FOLDER")) / "tiddlers", error))
        if (entry.path().filename().string().rfind("Draft of", 0) == 0) return true;
    return false;
}

TEST_F(RealServices, TheWikiShownAtStartIsDrawnAndItsNoteIsWrittenUndoneRedoneAndSavedWhole) {
    start({{"WIKI_1", "PAD-WIKI-1", environment("TAV_WIKI_URL")}});

    const bool drawn = runUntil([&] { return pageDrawn(); }, kLong);
    look("wiki-at-start");
    check("wiki-drawn", drawn,
          "the wiki shown at start is never drawn: see screenshots/real-services-wiki-at-start.png");

    // The new-note button, first of the buttons under the wiki's title once the page has heard from its server
    // that notes may be written (until then it shows only the others). The page is scrolled to its top first:
    // it scrolls its search field into view as it starts.
    const PixelBox buttons{pad.x + 40, pad.y + 88, 200, 34};
    const auto buttonStarts = [&] {
        std::vector<int> starts;
        const DrawnLook drawn = DrawnLook::grab(buttons);
        if (drawn.empty()) return starts;
        const Rgb background = drawn.at(buttons.x + buttons.width - 1, buttons.y);
        int gap = 1000;
        for (int x = buttons.x; x < buttons.x + buttons.width; ++x) {
            const bool inked = drawn.notColour(PixelBox{x, buttons.y, 1, buttons.height}, background, 60) > 0;
            if (inked && gap >= 6) starts.push_back(x);
            gap = inked ? 0 : gap + 1;
        }
        return starts;
    };
    const bool writable = runUntil(
        [&] {
            input.moveTo(page.x + page.width / 2, page.y + page.height / 2);
            for (int i = 0; i < 5; ++i)
                input.click(4);
            return buttonStarts().size() >= 3;
        },
        kLong);
    look("wiki-writable");
    check("wiki-writable", writable, "the wiki never showed its new-note button");
    const auto starts = buttonStarts();
    clickAt(writable ? starts.front() + 9 : pad.x + 53, pad.y + 105);
    const bool editing = runUntil([] { return draftOnServer(); }, kLong);
    look("wiki-new-note");
    check("wiki-new-note", editing, "no draft note reached the wiki's server after a click on its new-note button");
    expectNoWebProcessEnded("wiki-new-note-no-web-process-ended");

    // Typed into the note's text, in the editor's frame, then the editing keys. The new note opens with its
    // title selected; its text field lies under the title, the tags and the tool bar. Clicked once the page has
    // settled.
    runUntil([&] { return settled(); }, kLong);
    const auto selectedTitleBottom = [&]() -> std::optional<int> {
        const DrawnLook drawn = DrawnLook::grab(page);
        std::optional<int> bottom;
        for (int y = page.y; !drawn.empty() && y < page.y + page.height; ++y) {
            int blue = 0;
            for (int x = page.x; x < page.x + page.width; ++x) {
                const Rgb p = drawn.at(x, y);
                if (p.b > 180 && p.r < 90 && p.g < 150) ++blue;
            }
            // A run of selection colour as wide as a word; a link's letters are never that dense.
            if (blue >= 120)
                bottom = y;
            else if (bottom)
                break;
        }
        return bottom;
    };
    // The draft is on the server before the wiki has drawn it and scrolled to it: wait for its selected title.
    runUntil([&] { return selectedTitleBottom().has_value() && settled(); }, kLong);
    const auto title = selectedTitleBottom();
    look("wiki-title-selected");
    // The click has moved the keyboard once the page shows it (the title's selection goes, the field is marked).
    const DrawnLook beforeClick = DrawnLook::grab(page);
    clickAt(page.x + page.width / 2, title ? *title + 170 : pad.y + 300);
    runUntil([&] { return DrawnLook::grab(page).differing(beforeClick, page) > 0 && settled(); }, kLong);
    typeAndWait("alpha beta gamma");
    input.key(XK_Left, {XK_Control_L});
    input.key(XK_Right, {XK_Control_L});
    input.key(XK_z, {XK_Control_L});
    input.key(XK_z, {XK_Control_L, XK_Shift_L});
    input.key(XK_y, {XK_Control_L});
    look("wiki-edited");
    input.key(XK_Return, {XK_Control_L});
    const bool saved = runUntil([] { return savedNoteText("New Tiddler") == "alpha beta gamma"; }, kLong);
    look("wiki-saved");
    check("wiki-note-saved", saved,
          "the note was not saved whole; the wiki holds: " + savedNoteText("New Tiddler").value_or("(no note)"));
    expectNoWebProcessEnded("wiki-no-web-process-ended");
    EXPECT_TRUE(app->terminate(60));
}

TEST_F(RealServices, TheChatKeepsItsReplyThroughALinkClickAndItsNoteOpensTheConversation) {
    IrcBot bot(std::stoi(environment("TAV_IRC_PORT")), "bot");
    ASSERT_TRUE(bot.connected());
    ASSERT_TRUE(runUntil([&] { return bot.heard({" 001 "}); }, kLong)) << "the bot is on the IRC server";
    bot.send("JOIN #tav");
    ASSERT_TRUE(runUntil(
        [&] {
            return bot.heard({" 353 ", "tav"});
        },
        kLong))
        << "the chat client's user is in the channel:" << bot.heardLines();

    // The page a link in a message leads to.
    LoopbackServer linked;
    linked.serve("/linked", LoopbackServer::Response{.body = "<!doctype html><title>Linked</title><p>linked</p>"});

    start({{"CHAT_1", "PAD-CHAT-1", environment("TAV_CHAT_URL")}});
    // The client first shows that it is loading, then its sign-in form with the keyboard in the user name.
    ASSERT_TRUE(runUntil([&] { return pageDrawn(); }, kLong)) << "the chat's page is drawn";
    const DrawnLook loading = DrawnLook::grab(page);
    ASSERT_TRUE(runUntil([&] { return DrawnLook::grab(page).differing(loading, page) > 2000; }, kLong))
        << "the chat's sign-in form is drawn";
    look("chat-sign-in");
    // The form's two fields sit in the middle of the page, the password under the user name.
    clickAndWait(page.x + page.width / 2, pad.y + 360);
    typeAndWait(environment("TAV_CHAT_USER"));
    clickAndWait(page.x + page.width / 2, pad.y + 436);
    typeAndWait(environment("TAV_CHAT_PASSWORD"));
    input.key(XK_Return);
    // Signed in, the form and its large logo give way to the chat.
    const DrawnLook signIn = DrawnLook::grab(page);
    ASSERT_TRUE(runUntil([&] { return DrawnLook::grab(page).differing(signIn, page) > 15000; }, kLong))
        << "the chat replaced its sign-in form";
    look("chat-signed-in");

    // Desktop notes, which the client shows only once its user switches them on in its settings. In a pad this
    // narrow it keeps its side bar behind the menu button at the top left; the bar's foot holds the settings
    // button between two others, and the settings list their tabs above the chosen tab's page.
    const int webX = pad.x + 30;
    const auto openSideBar = [&] { clickAndWait(webX + 24, pad.y + 21); };
    openSideBar();
    look("chat-side-bar");
    clickAndWait(webX + 110, pad.y + pad.height - 22);
    look("chat-settings");
    clickAndWait(webX + 60, pad.y + 196);
    look("chat-notification-settings");
    // The switch for the desktop's notes sits a line above the one for the sound, the first switch drawn on
    // (in the client's blue) in the column of switches.
    const auto firstSwitchOn = [&]() -> std::optional<int> {
        const PixelBox column{webX + 25, pad.y + 300, 10, pad.height - 300};
        const DrawnLook drawn = DrawnLook::grab(column);
        for (int y = column.y; !drawn.empty() && y < column.y + column.height; ++y) {
            int blue = 0;
            for (int x = column.x; x < column.x + column.width; ++x) {
                const Rgb p = drawn.at(x, y);
                if (p.b > 180 && p.r < 90) ++blue;
            }
            if (blue >= 6) return y + 6;
        }
        return std::nullopt;
    };
    const auto soundSwitch = firstSwitchOn();
    clickAndWait(webX + 30, soundSwitch ? *soundSwitch - 28 : pad.y + 483);
    const bool notesOn = soundSwitch && firstSwitchOn() < soundSwitch;
    look("chat-notes-switched-on");
    // Back to the network, the first entry of the side bar.
    openSideBar();
    clickAndWait(webX + 80, pad.y + 116);
    look("chat-back-to-network");

    // To the channel, by the client's own command typed in its message field: it shows a channel it is in.
    const int fieldX = page.x + page.width / 2, fieldY = pad.y + pad.height - 25;
    clickAndWait(fieldX, fieldY);
    type(input, "/join ");
    input.key(XK_numbersign, {XK_Shift_L});
    // The space closes the list of completions the client offers, which would take the Return.
    type(input, "tav ");
    input.key(XK_Return);
    // A mention, then a message that is a link, long enough to fill the last lines above the message field.
    bot.send("PRIVMSG #tav :tav: have a look at this");
    const std::string link = linked.url("/linked") + "?" + std::string(400, 'x');
    bot.send("PRIVMSG #tav :" + link);
    // The client draws links in its green; the link fills many lines, a few of the channel's icons only a little.
    const auto linkPoint = [&]() -> std::optional<std::pair<int, int>> {
        const DrawnLook drawn = DrawnLook::grab(page);
        std::vector<std::pair<int, int>> rows; // y, x of the row's middle green pixel
        for (int y = page.y; !drawn.empty() && y < pad.y + pad.height - 40; ++y) {
            std::vector<int> xs;
            for (int x = page.x; x < page.x + page.width; ++x) {
                const Rgb p = drawn.at(x, y);
                if (p.g > p.r + 50 && p.g > p.b + 30) xs.push_back(x);
            }
            if (xs.size() >= 30) rows.emplace_back(y, xs[xs.size() / 2]);
        }
        if (rows.size() < 60) return std::nullopt;
        // Well inside the link's lines, above its last one.
        const auto& row = rows[rows.size() - 25];
        return std::pair{row.second, row.first};
    };
    runUntil([&] { return linkPoint().has_value() && settled(); }, kLong);
    look("chat-messages");

    // A reply typed and left unsent.
    clickAndWait(fieldX, fieldY);
    typeAndWait("draft reply one");
    look("chat-reply-typed");

    // The link, on one of its lines.
    const auto point = linkPoint();
    check("chat-link-shown", point.has_value(), "the link never showed in the channel");
    clickAt(point ? point->first : fieldX, point ? point->second : fieldY - 80);
    const bool opened = runUntil([&] { return linked.hits("/linked") > 0; }, kLong);
    look("chat-link-clicked");
    check("chat-link-opens", opened, "the link's page was never asked for");
    expectNoWebProcessEnded("chat-link-no-web-process-ended");

    // Back in the field, the reply goes: the bot reads it only if it was still there.
    clickAndWait(fieldX, fieldY);
    input.key(XK_End);
    input.key(XK_Return);
    const bool kept = runUntil([&] { return bot.heard({"PRIVMSG #tav :draft reply one"}); }, kLong);
    look("chat-reply-sent");
    check("chat-reply-kept", kept,
          "the reply typed before the link's click was lost; the bot heard:" + bot.heardLines());

    // Notes shown so far (the mention's among them) are closed by the right button, so the one that comes next is
    // the private message's.
    if (const auto shown = notificationWindows(); !shown.empty()) {
        input.moveTo(shown.front().x + shown.front().width / 2, shown.front().y + shown.front().height / 2);
        input.click(3);
        runUntil([] { return notificationWindows().empty(); }, kLong);
    }
    // A private message: the channel is in front, so the client shows a desktop note for it.
    bot.send("PRIVMSG tav :psst, a word in private");
    const bool noted = runUntil([] { return !notificationWindows().empty(); }, kLong);
    look("chat-note-shown");
    check("chat-note-shown", noted,
          notesOn ? "no desktop note for the private message"
                  : "no desktop note for the private message; the client's switch for them was not found "
                    "(see screenshots/real-services-chat-notes-switched-on.png)");
    if (noted) {
        const PixelBox note = notificationWindows().front();
        clickAt(note.x + note.width / 2, note.y + note.height / 2);
        runUntil([] { return notificationWindows().empty(); }, kLong);
        // What is typed now goes to the conversation in front: the bot's own, when the note opened it.
        clickAndWait(fieldX, fieldY);
        typeAndWait("via the note");
        input.key(XK_Return);
        const bool conversation = runUntil(
            [&] { return bot.heard({"PRIVMSG #tav :via the note"}) || bot.heard({"PRIVMSG bot :via the note"}); },
            kLong);
        look("chat-note-clicked");
        check("chat-note-opens-conversation", conversation && bot.heard({"PRIVMSG bot :via the note"}),
              "the note's click did not open the conversation; the bot heard:" + bot.heardLines());
    }
    expectNoWebProcessEnded("chat-no-web-process-ended");
    EXPECT_TRUE(app->terminate(60));
}

} // namespace
