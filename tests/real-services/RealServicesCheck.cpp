// The real program under Xvfb with real services on loopback, started by tests/real-services/session: a web chat
// client over an IRC server, a wiki whose note editor sits in a frame, and a desktop notification server that
// runs a note's action on a left click. Each case drives the program as a user would, through XTest, and asks
// the services what came of it; each page itself tells, through a script of the check's that it runs, where it
// draws the controls the case clicks and what they hold. No web process of the program may end on its own.
//
// A step known to fail today can be named in TAV_REAL_SERVICES_KNOWN_FAILING (names separated by spaces or
// commas): its failure is then reported but does not fail the run, and a named step that passes says so. The
// steps: wiki-drawn, wiki-writable, wiki-new-note, wiki-new-note-no-web-process-ended, wiki-undone, wiki-redone,
// wiki-undone-again, wiki-redone-by-ctrl-y, wiki-note-saved, wiki-no-web-process-ended; chat-link-shown,
// chat-link-opens, chat-link-no-web-process-ended, chat-reply-kept, chat-note-shown, chat-note-opens-conversation,
// chat-no-web-process-ended.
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
#include <initializer_list>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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

// A TCP connection to a port on loopback; -1 when nothing answers there.
int loopbackConnection(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

// All of the bytes, or as many as the peer takes before it goes.
void sendAll(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += std::size_t(n);
    }
}

// A person on IRC: registers, joins the channel, answers the server's pings, and keeps every line it reads.
class IrcBot {
  public:
    IrcBot(int port, std::string nick) : nick_(std::move(nick)) {
        fd_ = loopbackConnection(port);
        if (fd_ < 0) return;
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
        sendAll(fd_, line + "\r\n");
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

// What a page says of itself. A script of the check's that the page runs tells a loopback server of the check's,
// over a WebSocket and at each change, where the page draws the controls a case clicks, what holds the keyboard
// and the text it holds, what lies under the pointer and what was clicked: the places to aim at come from the
// page, the aiming is real input. The page's own part names its controls and adds what else it says.
class PageReports {
  public:
    PageReports() {
        server_.serveWebSocket("/report", [this](const std::string& text) { take(text); });
    }

    // The script, run as the page's own; `page` is a JavaScript object with controls() (each control's element by
    // name), frames() (frames whose documents are watched too), what(element, frame) (the name of the control an
    // element belongs to, else "") and state(box) (what else the page says, boxes made with box(element)).
    std::string script(const std::string& page) const {
        std::string script = kScript;
        script.replace(script.find("REPORT_ADDRESS"), 14,
                       nlohmann::json("ws://127.0.0.1:" + std::to_string(server_.port()) + "/report").dump());
        script.replace(script.rfind("PAGE"), 4, page);
        return script;
    }

    // For a failure's message: the newest report and how many came, which tells a page that stopped reporting
    // from one whose reports stopped arriving.
    std::string said() const {
        return (latest_ ? latest_->dump() : std::string("nothing")) + " (" + std::to_string(heard_) + " reports heard)";
    }
    // A field of the newest report, or null.
    nlohmann::json operator[](const char* field) const {
        return latest_ && latest_->contains(field) ? (*latest_)[field] : nlohmann::json();
    }

  private:
    static constexpr const char* kScript = R"JS((function(address, page) {
	var sequence = 0, last = "", pending = false, socket = null, waiting = null;
	var pointer = {x: -1, y: -1, over: "", moves: 0}, clicked = {what: "", count: 0}, beats = 0;
	function box(element) {
		if(!element) return null;
		var r = element.getBoundingClientRect();
		return r.width > 0 && r.height > 0 ? [r.left, r.top, r.width, r.height] : null;
	}
	function watch(doc, frame) {
		if(doc.tavlorenCheckWatched) return;
		doc.tavlorenCheckWatched = true;
		// Only what the person did: a page may copy a click onto another element.
		doc.addEventListener("mousemove", function(event) {
			if(!event.isTrusted) return;
			var origin = frame ? frame.getBoundingClientRect() : {left: 0, top: 0};
			pointer = {x: event.clientX + origin.left, y: event.clientY + origin.top, over: page.what(event.target, frame),
				screen: [event.screenX, event.screenY], moves: pointer.moves + 1};
			schedule();
		}, true);
		doc.addEventListener("click", function(event) {
			if(!event.isTrusted) return;
			clicked = {what: page.what(event.target, frame), count: clicked.count + 1};
			schedule();
		}, true);
		["focusin", "focusout", "input", "change", "scroll"].forEach(function(type) {
			doc.addEventListener(type, schedule, true);
		});
	}
	// Each report is the whole state: only the newest one waits while the socket opens again.
	function deliver(text) {
		waiting = text;
		if(socket && socket.readyState === WebSocket.OPEN) {
			socket.send(waiting);
			waiting = null;
		} else if(!socket) {
			socket = new WebSocket(address);
			socket.onopen = function() {
				if(waiting !== null) socket.send(waiting);
				waiting = null;
			};
			socket.onclose = function() {
				socket = null;
				if(waiting !== null) window.setTimeout(function() { if(!socket && waiting !== null) deliver(waiting); }, 500);
			};
		}
	}
	function send() {
		pending = false;
		page.frames().forEach(function(frame) { if(frame.contentDocument) watch(frame.contentDocument, frame); });
		var state = page.state(box);
		var controls = page.controls();
		for(var name in controls) state[name] = box(controls[name]);
		state.view = [window.innerWidth, window.innerHeight];
		state.pointer = pointer;
		state.clicked = clicked;
		state.beats = beats;
		// A page that scrolls with an animation of its own is looked at again each frame until it ends.
		if(state.scrolling) window.requestAnimationFrame(schedule);
		var text = JSON.stringify(state);
		if(text === last) return;
		last = text;
		state.sequence = ++sequence;
		state.load = performance.timeOrigin;
		deliver(JSON.stringify(state));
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
})(REPORT_ADDRESS, PAGE);
)JS";

    // Reports may overtake each other when the page comes again: the one sent last by the page loaded last counts.
    void take(const std::string& text) {
        ++heard_;
        auto report = nlohmann::json::parse(text, nullptr, false);
        if (report.is_discarded() || !report.contains("sequence") || !report.contains("load")) return;
        if (latest_ && std::pair((*latest_)["load"].get<double>(), (*latest_)["sequence"].get<int>()) >=
                           std::pair(report["load"].get<double>(), report["sequence"].get<int>()))
            return;
        latest_ = std::move(report);
    }

    LoopbackServer server_;
    std::optional<nlohmann::json> latest_;
    int heard_ = 0;
};

// Real input aimed where a page reports its controls. Where the page lies on the screen is learned by moving the
// pointer onto it until the page reports the pointer at that point; a control is clicked once the page says the
// pointer is over it, and the click counts once the page says it reached the control.
class PageAim {
  public:
    PageAim(const PageReports& reports, XTestDriver& input, const PixelBox& page, std::string service,
            std::function<void(const std::string&)> look)
        : reports_(reports),
          input_(input),
          page_(page),
          service_(std::move(service)),
          look_(std::move(look)) {}

    bool located() const { return origin_.has_value(); }
    bool locate() {
        nudge_ = (nudge_ + 1) % 8;
        const int x = page_.x + page_.width / 2 + nudge_, y = page_.y + page_.height / 2;
        if (!moveAndHear(x, y)) return false;
        const auto pointer = reports_["pointer"];
        origin_ = std::pair{x - int(pointer["x"].get<double>()), y - int(pointer["y"].get<double>())};
        return true;
    }

    // A control the page reports, whole within its view.
    bool shown(const char* control) const {
        const auto box = reports_[control];
        const auto view = reports_["view"];
        return box.is_array() && view.is_array() && box[1].get<double>() >= 0 &&
               box[1].get<double>() + box[3].get<double>() <= view[1].get<double>() && box[0].get<double>() >= 0 &&
               box[0].get<double>() + box[2].get<double>() <= view[0].get<double>();
    }
    // Where the page draws the control on the screen; the page must have been located.
    PixelBox screenBox(const char* control) const {
        const auto box = reports_[control];
        return PixelBox{origin_->first + int(box[0].get<double>()), origin_->second + int(box[1].get<double>()),
                        int(box[2].get<double>()), int(box[3].get<double>())};
    }

    // Clicks on the control once `ready` holds and the page says the pointer is over it, as `name`. The page may
    // move the control between the aim and the click: aimed again then, a few times, as a person would.
    bool clickOn(const char* control, const std::string& name, const std::function<bool()>& ready) {
        for (int tries = 0; tries < 3; ++tries) {
            if (!runUntil([&] { return ready() && aimAt(control, name); }, kLong)) return false;
            if (clickAimed(name)) return true;
        }
        return false;
    }
    // The same for a control the page names as its field of the report.
    bool clickOn(const char* control) {
        return clickOn(control, control, [&] { return shown(control); });
    }

  private:
    // The newest report is of the pointer at this point of the screen: the reports of earlier moves may still be
    // on their way, and a page moves the pointer itself when it scrolls under it.
    bool pointerAt(int x, int y) const {
        const auto pointer = reports_["pointer"];
        return pointer.is_object() && pointer.contains("screen") && pointer["screen"][0].get<double>() == x &&
               pointer["screen"][1].get<double>() == y;
    }
    // A move the page does not hear is made again from a fresh look at where the page lies.
    bool moveAndHear(int x, int y) {
        input_.moveTo(x, y);
        if (runUntil([&] { return pointerAt(x, y); }, kMoveHeard)) return true;
        std::cerr << "real-services: the " << service_ << "'s page heard no pointer move to " << x << "," << y
                  << " (the pad is " << (storedMainState() == 0 ? "in" : "out")
                  << "); the page reports: " << reports_.said() << "\n";
        look_(service_ + "-move-unheard");
        origin_.reset();
        return false;
    }
    // The pointer moved onto the middle of the control, as far as the page says it lies under the pointer.
    bool aimAt(const char* control, const std::string& name) {
        if (!origin_ && !locate()) return false;
        if (!shown(control)) return false;
        const PixelBox box = screenBox(control);
        int x = box.x + box.width / 2, y = box.y + box.height / 2;
        int nowX = 0, nowY = 0;
        input_.pointer(nowX, nowY);
        if (nowX == x && nowY == y) ++x;
        if (!moveAndHear(x, y)) return false;
        if (reports_["pointer"]["over"] == name) return true;
        // Missed: the pad may have moved since the page was located.
        origin_.reset();
        return false;
    }
    bool clickAimed(const std::string& name) {
        const auto clicks = [&] {
            const auto clicked = reports_["clicked"];
            return clicked.is_object() ? clicked["count"].get<int>() : 0;
        };
        const int before = clicks();
        input_.click();
        if (!runUntil([&] { return clicks() > before; }, kLong)) return false;
        if (reports_["clicked"]["what"] == name) return true;
        std::cerr << "real-services: a click meant for the " << service_ << "'s " << name << " reached "
                  << reports_["clicked"]["what"] << "\n";
        return false;
    }

    const PageReports& reports_;
    XTestDriver& input_;
    const PixelBox& page_;
    std::string service_;
    std::function<void(const std::string&)> look_;
    std::optional<std::pair<int, int>> origin_;
    int nudge_ = 0;
};

// The wiki's own part of its reports: its new-note button, the draft's text field in the editor's frame and the
// text it holds, and whether the page is scrolling.
constexpr const char* kWikiPage = R"JS((function() {
	var newNote = ".tc-page-controls button[aria-label='new tiddler']";
	function editorFrame() {
		return document.querySelector(".tc-tiddler-edit-frame iframe.tc-edit-texteditor-body");
	}
	function editorField(frame) {
		return frame && frame.contentDocument ? frame.contentDocument.querySelector("textarea") : null;
	}
	function what(element, frame) {
		if(frame) return element === editorField(frame) ? "editor" : "editor-frame";
		if(!element || !element.closest) return "";
		if(element.closest(newNote)) return "new-note";
		if(element.matches("input.tc-titlebar")) return "title";
		return element.tagName.toLowerCase();
	}
	return {
		controls: function() { return {button: document.querySelector(newNote), editor: editorFrame()}; },
		frames: function() {
			var frame = editorFrame();
			return frame ? [frame] : [];
		},
		what: what,
		state: function() {
			var frame = editorFrame(), field = editorField(frame), active = document.activeElement;
			return {
				text: field ? field.value : null,
				focus: active && active === frame && field && frame.contentDocument.activeElement === field ?
					"editor" : what(active, null),
				scrolling: !!($tw.pageScroller && $tw.pageScroller.isScrolling())
			};
		}
	};
})())JS";

std::string percentEncoded(const std::string& text) {
    gchar* encoded = g_uri_escape_string(text.c_str(), nullptr, false);
    std::string result = encoded;
    g_free(encoded);
    return result;
}

// One request to the wiki's server, as its own page makes it; whether it answered with success.
bool put(const std::string& wikiUrl, const std::string& path, const std::string& body) {
    const auto colon = wikiUrl.rfind(':');
    const int port = std::atoi(wikiUrl.c_str() + colon + 1);
    const int fd = loopbackConnection(port);
    if (fd < 0) return false;
    const std::string request = "PUT " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nX-Requested-With: TiddlyWiki\r\nContent-Type: application/json\r\n"
                                "Content-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    sendAll(fd, request);
    std::string answer;
    char buffer[1024];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, std::size_t(n));
    close(fd);
    return answer.rfind("HTTP/1.1 2", 0) == 0;
}

// Adds the reports to the wiki at `wikiUrl` as a module of the wiki's own kind, through its HTTP interface, before
// the program opens it; whether the wiki took it.
bool installWikiReports(const std::string& wikiUrl, const PageReports& reports) {
    const std::string title = "$:/plugins/tavloren-check/report.js";
    const std::string module = "\"use strict\";\nexports.name = \"tavloren-check-report\";\n"
                               "exports.platforms = [\"browser\"];\nexports.after = [\"startup\"];\n"
                               "exports.synchronous = true;\nexports.startup = function() {\n" +
                               reports.script(kWikiPage) + "};\n";
    const nlohmann::json tiddler{
        {"title", title}, {"type", "application/javascript"}, {"module-type", "startup"}, {"text", module}};
    return put(wikiUrl, "/recipes/default/tiddlers/" + percentEncoded(title), tiddler.dump());
}

TEST_F(RealServices, TheWikiShownAtStartIsDrawnAndItsNoteIsWrittenUndoneRedoneAndSavedWhole) {
    PageReports wiki;
    ASSERT_TRUE(installWikiReports(environment("TAV_WIKI_URL"), wiki)) << "the wiki took the module that reports";
    ASSERT_NO_FATAL_FAILURE(start({{"WIKI_1", "PAD-WIKI-1", environment("TAV_WIKI_URL")}}));

    const bool drawn = runUntil([&] { return pageDrawn(); }, kLong);
    look("wiki-at-start");
    check("wiki-drawn", drawn,
          "the wiki shown at start is never drawn: see screenshots/real-services-wiki-at-start.png");
    PageAim aim(wiki, input, page, "wiki", [this](const std::string& name) { look(name); });

    // The new-note button shows once the page has heard from its server that notes may be written. The page
    // scrolls its search field into view as it starts, also after the button showed: scrolled back up while the
    // button lies above its view, and aimed until the page says the pointer is over the button.
    const auto buttonDrawn = [&] {
        if (!aim.located() || !aim.shown("button")) return false;
        const PixelBox box = aim.screenBox("button");
        const DrawnLook drawn = DrawnLook::grab(box);
        return !drawn.empty() && drawn.ink(box) > 0;
    };
    const auto scrollUpToButton = [&] {
        if (!wiki["button"].is_array() || wiki["button"][1].get<double>() >= 0) return;
        input.moveTo(page.x + page.width / 2, page.y + page.height / 2);
        input.click(4);
    };
    bool writable = false;
    const bool clicked = aim.clickOn("button", "new-note", [&] {
        if (!aim.located() && !aim.locate()) return false;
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
        runUntil([&] { return wiki["focus"] == "title" && aim.shown("editor") && wiki["scrolling"] == false; }, kLong);
    look("wiki-title-selected");
    const bool fieldFocused = fieldShown && aim.clickOn("editor", "editor", [&] {
        return aim.shown("editor") && wiki["scrolling"] == false;
    }) && runUntil([&] { return wiki["focus"] == "editor"; }, kLong);
    const std::string typed = "alpha beta gamma";
    if (fieldFocused) {
        type(input, typed);
        runUntil([&] { return wiki["text"] == typed; }, kLong);
    }
    // A word left and back, which ends the typing's undo step; then each key's undo or redo, told by the field's
    // text as the page reports it.
    input.key(XK_Left, {XK_Control_L});
    input.key(XK_Right, {XK_Control_L});
    const auto edit = [&](unsigned long key, std::initializer_list<unsigned long> modifiers, const std::string& text,
                          const std::string& step, const std::string& keys) {
        input.key(key, modifiers);
        const bool done = runUntil([&] { return wiki["text"] == text; }, kLong);
        look(step);
        check(step, done,
              std::string(fieldFocused ? "" : "the note's text field never held the keyboard; ") + keys +
                  " left the note's text otherwise than \"" + text + "\"; the page reports: " + wiki.said());
        return done;
    };
    const std::string undone = "";
    edit(XK_z, {XK_Control_L}, undone, "wiki-undone", "Ctrl+Z");
    edit(XK_z, {XK_Control_L, XK_Shift_L}, typed, "wiki-redone", "Ctrl+Shift+Z");
    edit(XK_z, {XK_Control_L}, undone, "wiki-undone-again", "Ctrl+Z");
    edit(XK_y, {XK_Control_L}, typed, "wiki-redone-by-ctrl-y", "Ctrl+Y");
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

// The chat client's own part of its reports: its controls by name, what holds the keyboard and its text, the
// window shown (the address's fragment), the conversation in front and whether desktop notes are switched on.
constexpr const char* kChatPage = R"JS((function() {
	var selectors = {
		user: "#signin-username",
		password: "#signin-password",
		"sidebar-toggle": "button.lt",
		settings: "#footer button.settings",
		"notifications-tab": ".settings-menu button.notifications",
		"desktop-notes": "#desktopNotifications",
		channel: ".channel-list-item[data-name='#tav']",
		"message-field": "#input",
		link: "#chat a[href*='/linked']"
	};
	// The first such element that is drawn: each window has its own side-bar button, and one window shows.
	function drawn(selector) {
		var all = document.querySelectorAll(selector);
		for(var i = 0; i < all.length; ++i) {
			var r = all[i].getBoundingClientRect();
			if(r.width > 0 && r.height > 0) return all[i];
		}
		return null;
	}
	function what(element) {
		if(!element || !element.closest) return "";
		for(var name in selectors) if(element.closest(selectors[name])) return name;
		return element.tagName.toLowerCase();
	}
	return {
		controls: function() {
			var controls = {};
			for(var name in selectors) controls[name] = drawn(selectors[name]);
			// A link over many lines is aimed at on its middle line, which it fills.
			if(controls.link) {
				var lines = controls.link.getClientRects(), middle = lines[Math.floor(lines.length / 2)];
				controls.link = {getBoundingClientRect: function() { return middle; }};
			}
			return controls;
		},
		frames: function() { return []; },
		what: what,
		state: function() {
			var active = document.activeElement, notes = document.getElementById("desktopNotifications");
			var chat = document.getElementById("chat-container");
			return {
				focus: what(active),
				text: active && (active.tagName === "INPUT" || active.tagName === "TEXTAREA") ? active.value : null,
				window: location.hash,
				conversation: chat ? chat.getAttribute("data-current-channel") : null,
				notes: notes ? (notes.checked ? Notification.permission : "off") : null
			};
		}
	};
})())JS";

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

    // The chat client's page loads a script the check writes before the program opens it.
    PageReports chat;
    {
        std::ofstream script(environment("TAV_CHAT_SCRIPT"));
        script << chat.script(kChatPage);
        ASSERT_TRUE(script.flush()) << "the chat's page takes the reports' script";
    }
    ASSERT_NO_FATAL_FAILURE(start({{"CHAT_1", "PAD-CHAT-1", environment("TAV_CHAT_URL")}}));
    PageAim aim(chat, input, page, "chat", [this](const std::string& name) { look(name); });
    const auto typedInto = [&](const std::string& text) {
        return runUntil([&] { return chat["text"] == text; }, kLong);
    };

    // Signed in as a person does: the user name, the password and Return, into the fields the form shows.
    ASSERT_TRUE(aim.clickOn("user")) << "the sign-in form's user name; the page reports: " << chat.said();
    type(input, environment("TAV_CHAT_USER"));
    ASSERT_TRUE(typedInto(environment("TAV_CHAT_USER"))) << chat.said();
    ASSERT_TRUE(aim.clickOn("password")) << chat.said();
    type(input, environment("TAV_CHAT_PASSWORD"));
    ASSERT_TRUE(typedInto(environment("TAV_CHAT_PASSWORD"))) << chat.said();
    input.key(XK_Return);
    ASSERT_TRUE(runUntil([&] { return chat["conversation"].is_string(); }, kLong))
        << "the chat replaced its sign-in form; the page reports: " << chat.said();
    look("chat-signed-in");

    // Desktop notes, which the client shows only once its user switches them on in its settings. In a pad this
    // narrow it keeps its side bar behind a button at the top; the bar's foot holds the settings button.
    const bool notesOn = aim.clickOn("sidebar-toggle") && aim.clickOn("settings") && aim.clickOn("notifications-tab") &&
                         aim.clickOn("desktop-notes") && runUntil([&] { return chat["notes"] == "granted"; }, kLong);
    look("chat-notes-switched-on");

    // To the channel, by its entry in the side bar.
    ASSERT_TRUE(aim.clickOn("sidebar-toggle") && aim.clickOn("channel")) << chat.said();
    ASSERT_TRUE(runUntil([&] { return chat["conversation"] == "#tav"; }, kLong)) << chat.said();
    // A mention, then a message that is a link, long enough to fill many lines.
    bot.send("PRIVMSG #tav :tav: have a look at this");
    const std::string link = linked.url("/linked") + "?" + std::string(400, 'x');
    bot.send("PRIVMSG #tav :" + link);
    const bool linkShown = runUntil([&] { return aim.shown("link"); }, kLong);
    look("chat-messages");

    // A reply typed and left unsent.
    ASSERT_TRUE(aim.clickOn("message-field")) << chat.said();
    type(input, "draft reply one");
    ASSERT_TRUE(typedInto("draft reply one")) << chat.said();

    // The link, on one of its lines.
    check("chat-link-shown", linkShown, "the link never showed in the channel; the page reports: " + chat.said());
    const bool linkClicked = linkShown && aim.clickOn("link");
    const bool opened = linkClicked && runUntil([&] { return linked.hits("/linked") > 0; }, kLong);
    look("chat-link-clicked");
    check("chat-link-opens", opened,
          linkClicked ? "the link's page was never asked for"
                      : "the click never reached the link; the page reports: " + chat.said());
    expectNoWebProcessEnded("chat-link-no-web-process-ended");

    // Back in the field, the reply goes: the bot reads it only if it was still there.
    const bool backInTheField = aim.clickOn("message-field");
    input.key(XK_End);
    input.key(XK_Return);
    const bool kept = backInTheField && runUntil([&] { return bot.heard({"PRIVMSG #tav :draft reply one"}); }, kLong);
    look("chat-reply-sent");
    check("chat-reply-kept", kept,
          "the reply typed before the link's click was lost; the bot heard:" + bot.heardLines() +
              "; the page reports: " + chat.said());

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
                  : "no desktop note for the private message; the client's desktop notes were not switched on "
                    "(see screenshots/real-services-chat-notes-switched-on.png); the page reports: " +
                        chat.said());
    if (noted) {
        const PixelBox note = notificationWindows().front();
        input.moveTo(note.x + note.width / 2, note.y + note.height / 2);
        input.click();
        runUntil([] { return notificationWindows().empty(); }, kLong);
        // What is typed now goes to the conversation in front: the bot's own, when the note opened it.
        const bool inFront = runUntil([&] { return chat["conversation"] == "bot"; }, kLong);
        if (inFront && aim.clickOn("message-field")) {
            type(input, "via the note");
            typedInto("via the note");
            input.key(XK_Return);
        }
        const bool conversation = inFront && runUntil([&] { return bot.heard({"PRIVMSG bot :via the note"}); }, kLong);
        look("chat-note-clicked");
        check("chat-note-opens-conversation", conversation,
              "the note's click did not open the conversation; the bot heard:" + bot.heardLines() +
                  "; the page reports: " + chat.said());
    }
    expectNoWebProcessEnded("chat-no-web-process-ended");
    EXPECT_TRUE(app->terminate(60));
}

} // namespace
