// The real program under Xvfb with real services on loopback, started by tests/real-services/session: a web chat
// client over an IRC server, a wiki whose note editor sits in a frame, and a desktop notification server that
// runs a note's action on a left click. Each case drives the program as a user would, through XTest, and asks
// the services what came of it; the wiki's page itself tells, through a module of the wiki's own kind, where it
// draws the controls the case clicks. No web process of the program may end on its own.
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

#include <glib.h>
#include <nlohmann/json.hpp>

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
#include <functional>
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
// A pointer move the page has not heard of by then is made again.
constexpr double kMoveHeard = 30;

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
        // An ended web process fails the steps that look for one, which can be named as known to fail.
        app->allowWebProcessEnds();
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

// What the wiki's page says of itself. A module of the wiki's own kind, added through the wiki's HTTP interface
// before the program opens it, tells a loopback server of the check's, at each change, where the page draws its
// new-note button and the draft's text field, what holds the keyboard, what lies under the pointer and what was
// clicked: the places to aim at come from the page, the aiming is real input.
class WikiPageReports {
  public:
    WikiPageReports() {
        server_.serve("/report", [this](const std::string&, const std::string& query) {
            take(query);
            return LoopbackServer::Response{.contentType = "text/plain", .body = ""};
        });
    }

    // Adds the module to the wiki at `wikiUrl`; whether the wiki took it.
    bool install(const std::string& wikiUrl) {
        std::string script = kScript;
        script.replace(script.find("REPORT_ADDRESS"), 14, server_.url("/report"));
        const nlohmann::json tiddler{
            {"title", kTitle}, {"type", "application/javascript"}, {"module-type", "startup"}, {"text", script}};
        return put(wikiUrl, "/recipes/default/tiddlers/" + percentEncoded(kTitle), tiddler.dump());
    }

    // The newest report, once the page has sent one.
    const std::optional<nlohmann::json>& latest() const { return latest_; }
    // For a failure's message: the newest report and how many came, which tells a page that stopped reporting
    // from one whose reports stopped arriving.
    std::string said() const {
        return (latest_ ? latest_->dump() : std::string("nothing")) + " (" + std::to_string(server_.hits("/report")) +
               " reports heard)";
    }
    // A field of the newest report, or null.
    nlohmann::json operator[](const char* field) const {
        return latest_ && latest_->contains(field) ? (*latest_)[field] : nlohmann::json();
    }

  private:
    static constexpr const char* kTitle = "$:/plugins/tavloren-check/report.js";
    static constexpr const char* kScript = R"JS("use strict";
exports.name = "tavloren-check-report";
exports.platforms = ["browser"];
exports.after = ["startup"];
exports.synchronous = true;
exports.startup = function() {
	var address = "REPORT_ADDRESS", sequence = 0, last = "", pending = false;
	var pointer = {x: -1, y: -1, over: "", moves: 0}, clicked = {what: "", count: 0}, beats = 0;
	var buttonSelector = ".tc-page-controls button[aria-label='new tiddler']";
	function box(element) {
		if(!element) return null;
		var r = element.getBoundingClientRect();
		return r.width > 0 && r.height > 0 ? [r.left, r.top, r.width, r.height] : null;
	}
	function editorFrame() {
		return document.querySelector(".tc-tiddler-edit-frame iframe.tc-edit-texteditor-body");
	}
	function editorField(frame) {
		return frame && frame.contentDocument ? frame.contentDocument.querySelector("textarea") : null;
	}
	function what(element, frame) {
		if(frame) return element === editorField(frame) ? "editor" : "editor-frame";
		if(!element || !element.closest) return "";
		if(element.closest(buttonSelector)) return "new-note";
		if(element.matches("input.tc-titlebar")) return "title";
		return element.tagName.toLowerCase();
	}
	function watch(doc, frame) {
		if(doc.tavlorenCheckWatched) return;
		doc.tavlorenCheckWatched = true;
		// Only what the person did: the editor copies each click in its frame onto the frame.
		doc.addEventListener("mousemove", function(event) {
			if(!event.isTrusted) return;
			var origin = frame ? frame.getBoundingClientRect() : {left: 0, top: 0};
			pointer = {x: event.clientX + origin.left, y: event.clientY + origin.top, over: what(event.target, frame),
				screen: [event.screenX, event.screenY], moves: pointer.moves + 1};
			schedule();
		}, true);
		doc.addEventListener("click", function(event) {
			if(!event.isTrusted) return;
			clicked = {what: what(event.target, frame), count: clicked.count + 1};
			schedule();
		}, true);
		["focusin", "focusout", "input", "scroll"].forEach(function(type) {
			doc.addEventListener(type, schedule, true);
		});
	}
	function send() {
		pending = false;
		var frame = editorFrame(), field = editorField(frame);
		if(frame && frame.contentDocument) watch(frame.contentDocument, frame);
		var active = document.activeElement;
		var focus = active && active === frame && field && frame.contentDocument.activeElement === field ?
			"editor" : what(active, null);
		var state = {
			view: [window.innerWidth, window.innerHeight],
			button: box(document.querySelector(buttonSelector)),
			editor: box(frame),
			text: field ? field.value : null,
			focus: focus,
			scrolling: !!($tw.pageScroller && $tw.pageScroller.isScrolling()),
			pointer: pointer,
			clicked: clicked,
			beats: beats
		};
		// The wiki scrolls with an animation of its own: looked at again each frame until it ends.
		if(state.scrolling) window.requestAnimationFrame(schedule);
		var text = JSON.stringify(state);
		if(text === last) return;
		last = text;
		state.sequence = ++sequence;
		state.load = performance.timeOrigin;
		var encoded = btoa(unescape(encodeURIComponent(JSON.stringify(state))));
		encoded = encoded.replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
		fetch(address + "?" + encoded, {mode: "no-cors", cache: "no-store"}).catch(function() {});
	}
	function schedule() {
		if(pending) return;
		pending = true;
		window.setTimeout(send, 0);
	}
	watch(document, null);
	window.addEventListener("resize", schedule);
	// A failure's report then tells a page that stopped running from one that hears no input.
	window.setInterval(function() { beats++; schedule(); }, 2000);
	new MutationObserver(schedule).observe(document.documentElement,
		{childList: true, subtree: true, attributes: true, characterData: true});
	schedule();
};
)JS";

    // Reports may overtake each other on their way: the one sent last by the page loaded last counts.
    void take(std::string query) {
        for (char& c : query)
            c = c == '-' ? '+' : c == '_' ? '/' : c;
        while (query.size() % 4)
            query += '=';
        gsize length = 0;
        guchar* decoded = g_base64_decode(query.c_str(), &length);
        auto report = nlohmann::json::parse(std::string(reinterpret_cast<char*>(decoded), length), nullptr, false);
        g_free(decoded);
        if (report.is_discarded() || !report.contains("sequence") || !report.contains("load")) return;
        if (latest_ && std::pair((*latest_)["load"].get<double>(), (*latest_)["sequence"].get<int>()) >=
                           std::pair(report["load"].get<double>(), report["sequence"].get<int>()))
            return;
        latest_ = std::move(report);
    }

    static std::string percentEncoded(const std::string& text) {
        gchar* encoded = g_uri_escape_string(text.c_str(), nullptr, false);
        std::string result = encoded;
        g_free(encoded);
        return result;
    }

    // One request to the wiki's server, as its own page makes it; whether it answered with success.
    static bool put(const std::string& wikiUrl, const std::string& path, const std::string& body) {
        const auto colon = wikiUrl.rfind(':');
        const int port = std::atoi(wikiUrl.c_str() + colon + 1);
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return false;
        }
        const std::string request = "PUT " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nX-Requested-With: TiddlyWiki\r\nContent-Type: application/json\r\n"
                                    "Content-Length: " +
                                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < request.size();) {
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        std::string answer;
        char buffer[1024];
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, std::size_t(n));
        close(fd);
        return answer.rfind("HTTP/1.1 2", 0) == 0;
    }

    LoopbackServer server_;
    std::optional<nlohmann::json> latest_;
};

TEST_F(RealServices, TheWikiShownAtStartIsDrawnAndItsNoteIsWrittenUndoneRedoneAndSavedWhole) {
    WikiPageReports wiki;
    ASSERT_TRUE(wiki.install(environment("TAV_WIKI_URL"))) << "the wiki took the module that reports its page";
    start({{"WIKI_1", "PAD-WIKI-1", environment("TAV_WIKI_URL")}});

    const bool drawn = runUntil([&] { return pageDrawn(); }, kLong);
    look("wiki-at-start");
    check("wiki-drawn", drawn,
          "the wiki shown at start is never drawn: see screenshots/real-services-wiki-at-start.png");

    // Where the page's own coordinates lie on the screen: the pointer, moved onto the page, is reported there.
    std::optional<std::pair<int, int>> origin;
    int nudge = 0;
    // The newest report is of the pointer at this point of the screen: the reports of earlier moves may still be
    // on their way, and the page moves the pointer itself when it scrolls under it.
    const auto pointerAt = [&](int x, int y) {
        const auto pointer = wiki["pointer"];
        return pointer.is_object() && pointer.contains("screen") && pointer["screen"][0].get<double>() == x &&
               pointer["screen"][1].get<double>() == y;
    };
    // A move the page does not hear is made again from a fresh look at where the page lies.
    const auto moveAndHear = [&](int x, int y) {
        input.moveTo(x, y);
        if (runUntil([&] { return pointerAt(x, y); }, kMoveHeard)) return true;
        std::cerr << "real-services: the wiki's page heard no pointer move to " << x << "," << y << " (the pad is "
                  << (storedMainState() == 0 ? "in" : "out") << "); the page reports: " << wiki.said() << "\n";
        look("wiki-move-unheard");
        origin.reset();
        return false;
    };
    const auto locate = [&] {
        nudge = (nudge + 1) % 8;
        const int x = page.x + page.width / 2 + nudge, y = page.y + page.height / 2;
        if (!moveAndHear(x, y)) return false;
        origin = std::pair{x - int(wiki["pointer"]["x"].get<double>()), y - int(wiki["pointer"]["y"].get<double>())};
        return true;
    };
    // A control the page reports, whole within its view.
    const auto shown = [&](const char* control) {
        const auto box = wiki[control];
        const auto view = wiki["view"];
        return box.is_array() && view.is_array() && box[1].get<double>() >= 0 &&
               box[1].get<double>() + box[3].get<double>() <= view[1].get<double>() && box[0].get<double>() >= 0 &&
               box[0].get<double>() + box[2].get<double>() <= view[0].get<double>();
    };
    const auto screenBox = [&](const char* control) {
        const auto box = wiki[control];
        return PixelBox{origin->first + int(box[0].get<double>()), origin->second + int(box[1].get<double>()),
                        int(box[2].get<double>()), int(box[3].get<double>())};
    };
    // The pointer moved onto the middle of the control, as far as the page says it lies under the pointer.
    const auto aimAt = [&](const char* control, const std::string& name) {
        if (!origin && !locate()) return false;
        if (!shown(control)) return false;
        const PixelBox box = screenBox(control);
        int x = box.x + box.width / 2, y = box.y + box.height / 2;
        int nowX = 0, nowY = 0;
        input.pointer(nowX, nowY);
        if (nowX == x && nowY == y) ++x;
        if (!moveAndHear(x, y)) return false;
        if (wiki["pointer"]["over"] == name) return true;
        // Missed: the pad may have moved since the page was located.
        origin.reset();
        return false;
    };
    const auto clicks = [&] { return wiki["clicked"].is_object() ? wiki["clicked"]["count"].get<int>() : 0; };
    const auto clickAimed = [&](const std::string& name) {
        const int before = clicks();
        input.click();
        if (!runUntil([&] { return clicks() > before; }, kLong)) return false;
        if (wiki["clicked"]["what"] == name) return true;
        std::cerr << "real-services: a click meant for the wiki's " << name << " reached " << wiki["clicked"]["what"]
                  << "\n";
        return false;
    };

    // Clicks on a control once the page says the pointer is over it. The page may move it between the aim and
    // the click: aimed again then, a few times, as a person would.
    const auto clickOn = [&](const char* control, const std::string& name, const std::function<bool()>& ready) {
        for (int tries = 0; tries < 3; ++tries) {
            if (!runUntil([&] { return ready() && aimAt(control, name); }, kLong)) return false;
            if (clickAimed(name)) return true;
        }
        return false;
    };

    // The new-note button shows once the page has heard from its server that notes may be written. The page
    // scrolls its search field into view as it starts, also after the button showed: scrolled back up while the
    // button lies above its view, and aimed until the page says the pointer is over the button.
    const auto buttonDrawn = [&] {
        if (!origin || !shown("button")) return false;
        const PixelBox box = screenBox("button");
        const DrawnLook drawn = DrawnLook::grab(box);
        return !drawn.empty() && drawn.ink(box) > 0;
    };
    const auto scrollUpToButton = [&] {
        if (!wiki["button"].is_array() || wiki["button"][1].get<double>() >= 0) return;
        input.moveTo(page.x + page.width / 2, page.y + page.height / 2);
        input.click(4);
    };
    bool writable = false;
    const bool clicked = clickOn("button", "new-note", [&] {
        if (!origin && !locate()) return false;
        scrollUpToButton();
        if (!buttonDrawn()) return false;
        if (!writable) look("wiki-writable");
        writable = true;
        return true;
    });
    if (!writable) look("wiki-writable");
    check("wiki-writable", writable,
          "the wiki never showed its new-note button drawn in view; the page reports: " + wiki.said());
    const bool editing = clicked && runUntil([] { return draftOnServer(); }, kLong);
    look("wiki-new-note");
    check("wiki-new-note", editing,
          clicked ? "no draft note reached the wiki's server after a click on its new-note button"
                  : "the click never reached the new-note button; the page reports: " + wiki.said());
    expectNoWebProcessEnded("wiki-new-note-no-web-process-ended");
    // The page has come back without its draft: nothing is left to type into.
    if (!endedWebProcesses(*app).empty()) return;

    // The new note opens with the keyboard in its title; its text field, in the editor's frame, is clicked once
    // the page has scrolled to it and says the pointer is over it, and typed into once it holds the keyboard.
    const bool fieldShown =
        editing &&
        runUntil([&] { return wiki["focus"] == "title" && shown("editor") && wiki["scrolling"] == false; }, kLong);
    look("wiki-title-selected");
    const bool fieldFocused =
        fieldShown && clickOn("editor", "editor", [&] { return shown("editor") && wiki["scrolling"] == false; }) &&
        runUntil([&] { return wiki["focus"] == "editor"; }, kLong);
    const std::string typed = "alpha beta gamma";
    if (fieldFocused) {
        type(input, typed);
        runUntil([&] { return wiki["text"] == typed; }, kLong);
    }
    input.key(XK_Left, {XK_Control_L});
    input.key(XK_Right, {XK_Control_L});
    input.key(XK_z, {XK_Control_L});
    input.key(XK_z, {XK_Control_L, XK_Shift_L});
    input.key(XK_y, {XK_Control_L});
    look("wiki-edited");
    input.key(XK_Return, {XK_Control_L});
    const bool saved = runUntil([&] { return savedNoteText("New Tiddler") == typed; }, kLong);
    look("wiki-saved");
    check("wiki-note-saved", saved,
          std::string(fieldFocused ? "" : "the note's text field never held the keyboard; ") +
              "the note was not saved whole; the wiki holds: " + savedNoteText("New Tiddler").value_or("(no note)") +
              "; the page reports: " + wiki.said());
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
