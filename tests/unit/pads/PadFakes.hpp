/*
 * Replaces everything a pad controller talks to with objects that a test sets up and reads back
 * through public fields. The surface, the content and the host each append their calls to a string
 * vector given by pointer, so handing all three the same vector shows their calls in one sequence.
 * No time passes here: an animation started through the surface's animator stays running until the
 * test finishes it or it is superseded. FakeHost::services() joins the host with a store, screens
 * and a content factory that the test supplies.
 */
#pragma once
// Doubles for the pad seams: a surface that records what the window would do, an animator that
// finishes on demand, a store in memory, a host for every concern that logs calls, screens and content that
// record.
#include "pads/PadContent.hpp"
#include "pads/PadController.hpp"
#include "pads/PadRecords.hpp"
#include "pads/PadSurface.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <ostream>

namespace tav {
// GoogleTest finds this through argument-dependent lookup, so it has to sit in Rect's own
// namespace and not in tav::test. A failed comparison then reads like "{200, 0, 300 x 700}".
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
} // namespace tav

namespace tav::test {

// An animation without a clock. It ends at most once: finish() reports true to the completion,
// supersede() reports false, and whichever comes second does nothing.
class FakeAnimation final : public FrameAnimation {
  public:
    // Kept for tests to check; it drives nothing.
    double seconds = 0;
    std::function<void(double)> step;
    std::function<void(bool)> completion;
    bool running = true;

    // No last step is made, so whatever was being animated stays where the latest step left it.
    void supersede() override { end(false); }
    bool isRunning() const override { return running; }
    // The last step runs before the completion, so the completion already sees the final state. If
    // that step itself supersedes the animation, end() finds it stopped and the completion isn't
    // called a second time.
    void finish() {
        if (!running) return;
        if (step) step(1.0);
        end(true);
    }
    // Hands p to the step as it is, without clamping or a timing curve. Stepping to 1.0 doesn't
    // end the animation; only finish() or supersede() does.
    void stepTo(double p) {
        if (running && step) step(p);
    }

  private:
    void end(bool finished) {
        if (!running) return;
        // Cleared before the completion runs, so a completion that asks isRunning() gets false,
        // and one that calls finish() or supersede() can't re-enter.
        running = false;
        // Moving the callback into a local means its captures are released when this returns,
        // instead of living on with the entry in the animator's list.
        if (auto done = std::move(completion)) done(finished);
    }
};

class FakeAnimator final : public FrameAnimator {
  public:
    // Start order, with ended animations left in. Ownership is shared with the caller, so a test
    // can still finish an animation whose starter has dropped its pointer.
    std::vector<std::shared_ptr<FakeAnimation>> started;
    // Returns without making a step and ignores the timing function, so nothing moves until the
    // test acts. Earlier animations aren't stopped here; superseding them is up to the caller.
    std::shared_ptr<FrameAnimation> animate(double seconds, TimingFunction, std::function<void(double)> step,
                                            std::function<void(bool)> completion) override {
        auto a = std::make_shared<FakeAnimation>();
        a->seconds = seconds;
        a->step = std::move(step);
        a->completion = std::move(completion);
        started.push_back(a);
        return a;
    }
    // Null when nothing was started, so check it before use in a test that expects no animation.
    std::shared_ptr<FakeAnimation> last() const { return started.empty() ? nullptr : started.back(); }
};

class FakeChrome final : public PadChrome {
  public:
    // One entry for each applyLayout call, repeats included, so tests can count layouts as well as
    // read heights.
    std::vector<double> layouts;
    std::string shownTitle;
    bool styled = false, dragEnabled = true, turnIntoMainEnabled = true, badgeHidden = false;
    void applyStyle() override { styled = true; }
    void applyLayout(double h) override { layouts.push_back(h); }
    std::string title() const override { return shownTitle; }
    void setTitle(const std::string& t) override { shownTitle = t; }
    void setDragEnabled(bool on) override { dragEnabled = on; }
    void setTurnIntoMainEnabled(bool on) override { turnIntoMainEnabled = on; }
    void hideBadge() override { badgeHidden = true; }
};

class FakeSurface final : public PadSurface {
  public:
    // Not owned; null switches logging off. The vector has to outlive the surface.
    std::vector<std::string>* log = nullptr;
    std::shared_ptr<PadView> view;
    // The frame exactly as last set. Neither the clip area nor the minimum and maximum sizes
    // change it; those are only stored beside it.
    Rect logical;
    std::optional<Rect> clip;
    Size minimum, maximum;
    bool resizable = false, orderedIn = false, key = false, shadow = false, closedSurface = false;
    bool paintingHeld = false;
    int windowLevel = kPadLevelPopUp;
    double windowAlpha = 1;
    padlayout::Side enclosureSide = padlayout::Side::fill;
    double enclosureWidth = 0;
    // The value -1 means never pinned, which a test can tell apart from a pin with inset 0.
    double padViewInset = -1, padViewMinWidth = -1, topStrip = 0;
    int setupViewsCalls = 0;
    std::vector<Rect> frames;
    FakeAnimator fakeAnimator;
    FakeChrome fakeChrome;
    double cornerRadius = 0;

    void note(const std::string& s) {
        if (log) log->push_back(s);
    }
    // Replaces any view already held; the counter shows whether the views were set up more than
    // once.
    void setupViews(std::shared_ptr<PadView> padView) override {
        ++setupViewsCalls;
        view = std::move(padView);
    }
    std::shared_ptr<PadView> padView() const override { return view; }
    // Moving the pointer out leaves the surface without a view: padView() is null afterwards and a
    // second removal returns null.
    std::shared_ptr<PadView> removePadView() override { return std::move(view); }
    void pinPadView(double inset, double minWidth) override {
        padViewInset = inset;
        padViewMinWidth = minWidth;
    }
    void pinEnclosure(padlayout::Side side, double width) override {
        enclosureSide = side;
        enclosureWidth = width;
    }
    void setCornerRadius(double r) override { cornerRadius = r; }
    PadChrome& chrome() override { return fakeChrome; }
    void addTopDragStrip(double height) override { topStrip = height; }
    Rect frame() const override { return logical; }
    // Stores the frame before calling onMoved, so a listener that reads frame() gets the new one.
    // The listener runs inside this call, even when the frame is unchanged, and one that sets a
    // frame again re-enters.
    void setFrame(const Rect& f) override {
        logical = f;
        frames.push_back(f);
        if (onMoved) onMoved();
    }
    void setClipArea(std::optional<Rect> area) override { clip = area; }
    Size minimumSize() const override { return minimum; }
    void setMinimumSize(Size s) override { minimum = s; }
    Size maximumSize() const override { return maximum; }
    void setMaximumSize(Size s) override { maximum = s; }
    void setResizable(bool r) override { resizable = r; }
    bool isOrderedIn() const override { return orderedIn; }
    void orderFront() override {
        orderedIn = true;
        note("orderFront");
    }
    // Ordering and key state are separate flags: ordering out doesn't resign key, and makeKey()
    // doesn't order in. A test sees exactly the calls that were made.
    void orderOut() override {
        orderedIn = false;
        note("orderOut");
    }
    // Time of the latest makeKey(); resignKey() leaves it in place.
    std::uint32_t keyTime = 0;
    void makeKey(std::uint32_t time) override {
        key = true;
        keyTime = time;
        note("makeKey");
    }
    void resignKey() override {
        key = false;
        note("resignKey");
    }
    int level() const override { return windowLevel; }
    void setLevel(int l) override {
        windowLevel = l;
        note("level " + std::to_string(l));
    }
    bool hasShadow() const override { return shadow; }
    void setHasShadow(bool on) override { shadow = on; }
    double alpha() const override { return windowAlpha; }
    void setAlpha(double a) override { windowAlpha = a; }
    void moveToCurrentDesktop() override { note("moveToCurrentDesktop"); }
    void applyAppearance(bool dark) override { note(dark ? "appearance dark" : "appearance light"); }
    void holdPainting(bool hold) override { paintingHeld = hold; }
    bool sheet = false;
    bool hasAttachedSheet() const override { return sheet; }
    // Sets a flag and nothing else: the view, the ordered-in state and the log stay as they were.
    void close() override { closedSurface = true; }
    FrameAnimator& animator() override { return fakeAnimator; }
};

class FakeContent final : public PadContent {
  public:
    // Whether this is a placeholder is fixed here and decides the log text on closing: "close
    // placeholder" or "close content".
    explicit FakeContent(std::vector<std::string>* log, bool placeholder = false)
        : log_(log),
          placeholder_(placeholder) {}
    // Set by the test. load() logs the address it was given but doesn't change this, so padURL()
    // keeps its old answer after a load.
    std::optional<std::string> url;
    bool responsive = true, fullscreen = false, canGoBack = false;
    // Empty until setMuted() is called, so "never told" differs from "told to unmute". The zoom
    // below works the same way.
    std::optional<bool> muted;
    std::optional<double> zoom;
    std::string userAgent;

    Gtk::Widget* widget() override { return nullptr; }
    bool isPlaceholder() const override { return placeholder_; }
    std::optional<std::string> padURL() const override { return url; }
    std::optional<std::string> title;
    std::optional<std::string> padTitle() const override { return title; }
    // Nothing calls this when the title changes: a test sets the title, then calls the watcher
    // itself.
    std::function<void()> titleWatch;
    void watchTitle(std::function<void()> changed) override { titleWatch = std::move(changed); }
    bool padIsResponsive() const override { return responsive; }
    bool padInFullscreen() const override { return fullscreen; }
    bool padCanGoBack() const override { return canGoBack; }
    bool padCanGoForward() const override { return false; }
    void setUserAgent(const std::string& ua) override { userAgent = ua; }
    void load(const std::string& u) override { note("load " + u); }
    void reload() override { note("reload"); }
    void goBack() override {}
    void goForward() override {}
    void closeContent() override { note(std::string("close ") + (placeholder_ ? "placeholder" : "content")); }
    void setMuted(bool m) override { muted = m; }
    void setZoom(double z) override { zoom = z; }
    void injectIndexPagePrefs(const std::string&) override {}
    void injectPadIdentity() override {}
    void updateTheme() override { note("updateTheme"); }
    void goToOldestHistoryItem() override { note("oldest"); }
    void notificationClicked(std::uint64_t id, bool) override { note("clicked " + std::to_string(id)); }
    // Matches on the key name alone and ignores modifiers. The key is logged whether or not it is
    // used, so the log also proves that the content was asked.
    bool performKeyEquivalent(const PadKeyEvent& event) override {
        note("key " + event.keyName);
        return keysUsed.count(event.keyName) > 0;
    }
    std::set<std::string> keysUsed;
    bool pageFirst = false;
    bool pageSeesKeysFirst() const override { return pageFirst; }
    bool editableFocus = false;
    bool focusInEditableContent() const override { return editableFocus; }
    void requestNotificationPermission() override { note("askNotifications"); }

  private:
    void note(const std::string& s) {
        if (log_) log_->push_back(s);
    }
    std::vector<std::string>* log_;
    bool placeholder_;
};

class FakeContentFactory final : public PadContentFactory {
  public:
    // Passed to each content as it is made, so set it before the first makeContent(); a later
    // change doesn't reach contents that already exist.
    std::vector<std::string>* log = nullptr;
    std::vector<PadContentKind> made;
    // Not owned: the caller gets the unique_ptr, and this dangles once that content is destroyed.
    FakeContent* lastMade = nullptr;
    std::unique_ptr<PadContent> makeContent(PadContentKind kind, const std::string&, const std::string&,
                                            bool) override {
        made.push_back(kind);
        // The offloaded kind yields a placeholder; other kinds yield ordinary content.
        auto content = std::make_unique<FakeContent>(log, kind == PadContentKind::offloaded);
        lastMade = content.get();
        return content;
    }
};

class FakeStore final : public PadStore {
  public:
    std::map<std::string, PadInfoView> pads;
    std::map<std::string, PadRecipeView> recipes;
    std::map<std::string, WorkspacePrefsView> workspaces;
    GlobalPrefsView global;
    std::vector<Rect> mainFrameWrites;
    std::vector<std::pair<std::string, Rect>> padFrameWrites;
    std::vector<double> alphaWrites;
    std::vector<std::int64_t> positionWrites;

    // Gives back a copy, or nothing for an unknown id. Changing the copy doesn't touch the store;
    // tests edit the map instead.
    std::optional<PadInfoView> padInfo(const std::string& id) const override {
        auto it = pads.find(id);
        return it == pads.end() ? std::nullopt : std::optional(it->second);
    }
    // Looks up by domain only; the second argument is ignored.
    std::optional<PadRecipeView> recipe(const std::string& domainID, const std::string&) const override {
        auto it = recipes.find(domainID);
        return it == recipes.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<WorkspacePrefsView> workspacePrefs(const std::string& ws) const override {
        auto it = workspaces.find(ws);
        return it == workspaces.end() ? std::nullopt : std::optional(it->second);
    }
    GlobalPrefsView globalPrefs() const override { return global; }
    // A frame that isn't finite is dropped without a trace. Otherwise the write is recorded even
    // for an unknown id, but no pad record is created for it.
    void setPadFrame(const std::string& id, const Rect& frame) override {
        if (!frame.isFinite()) return;
        padFrameWrites.push_back({id, frame});
        if (auto it = pads.find(id); it != pads.end()) it->second.padFrame = frame;
    }
    void setAlpha(const std::string& id, double alpha) override {
        // The id isn't kept, so writes for several pads can be told apart only by their order.
        alphaWrites.push_back(alpha);
        if (auto it = pads.find(id); it != pads.end()) it->second.alpha = alpha;
    }
    void setMainFrame(const Rect& frame) override {
        if (!frame.isFinite()) return;
        mainFrameWrites.push_back(frame);
        global.mainFrame = frame;
    }
    // A write made while a hold lives counts as held.
    int holds = 0;
    std::vector<std::string> writes; // "state" or "held state", in order
    void setMainState(PadState state) override {
        global.mainState = state;
        // Only state changes are listed here; frame, alpha and position writes have their own
        // vectors and don't show whether a hold was alive.
        writes.push_back(holds ? "held state" : "state");
    }
    // Counts holds so that they can overlap: with two alive, releasing one leaves 1 and the next
    // state write is still "held state".
    std::shared_ptr<void> holdSaves() override {
        ++holds;
        // A shared_ptr made from null with a deleter still runs that deleter when its last copy
        // goes. It tests false as a pointer, so don't use that to check for a hold. The deleter
        // captures this store, which must outlive the hold.
        return std::shared_ptr<void>(nullptr, [this](void*) { --holds; });
    }
    void setMainPosition(std::int64_t position) override {
        positionWrites.push_back(position);
        global.mainPosition = position;
    }
};

class FakeScreens final : public PadScreenSource {
  public:
    std::vector<PadScreen> list;
    // Independent of the list; a test may name a screen that the list lacks.
    std::optional<PadScreen> underMouse;
    std::vector<PadScreen> screens() const override { return list; }
    std::optional<PadScreen> screenUnderMouse() const override { return underMouse; }
};

// Every concern a pad asks of the program at once, so one log keeps their order.
class FakeHost final : public PadWorkspaces,
                       public PadSlides,
                       public PadKeys,
                       public PadShell,
                       public PadMenus,
                       public ActiveApp,
                       public ExternalOpener {
    // The main screen as the slides chose it: the one given here, whatever screens the pads measure.
    struct ChosenScreen final : PadScreenSource {
        std::optional<PadScreen> screen;
        std::vector<PadScreen> screens() const override {
            return screen ? std::vector<PadScreen>{*screen} : std::vector<PadScreen>{};
        }
        std::optional<PadScreen> screenUnderMouse() const override { return std::nullopt; }
    } chosen_;
    // Has to stay below chosen_, because members are built in declaration order and this one is
    // built from it.
    MainPadScreen mainPadScreen_{chosen_};

  public:
    std::vector<std::string>* log = nullptr;
    bool fullscreenPad = false, active = false, shortcutAnswer = false;
    std::vector<std::string> draggedOut;
    std::vector<PadKeyEvent> shortcuts;
    std::vector<std::pair<std::string, bool>> closed;
    std::vector<std::string> opened;

    // A controller's services with this host in every concern.
    PadServices services(PadStore& store, PadScreenSource& screens, PadContentFactory& contents) {
        // The host is passed seven times, once for each interface it implements; the order must
        // match the fields of PadServices.
        return {store, screens, mainPadScreen_, contents, *this, *this, *this, *this, *this, *this, *this};
    }
    void setMainScreen(std::optional<PadScreen> screen) {
        // The screen goes in before its number, so the number set next belongs to a screen the
        // source already lists. An empty argument clears both.
        chosen_.screen = screen;
        mainPadScreen_.setNumber(screen ? std::optional(screen->number) : std::nullopt);
    }
    // Asks the real MainPadScreen instead of returning the stored screen, so tests go through the
    // same lookup as the pads.
    std::optional<PadScreen> mainScreen() const { return mainPadScreen_.screen(); }

    void note(const std::string& s) {
        if (log) log->push_back(s);
    }
    bool anyPadInFullscreen() const override { return fullscreenPad; }
    void setCurrMainPadScreen(const PadScreen& s) override {
        setMainScreen(s);
        note("setCurrMainScreen " + std::to_string(s.number));
    }
    // The log entry leaves out the pad id; look in draggedOut for it.
    void draggedPastEdge(const std::string& padID) override {
        draggedOut.push_back(padID);
        note("draggedPastEdge");
    }
    std::function<void(const std::string&)> onClosePad;
    void closePad(const std::string& id, bool ws) override {
        // Recorded before the callback, so pads closed from within it come later in the list.
        // Nothing goes to the log.
        closed.push_back({id, ws});
        if (onClosePad) onClosePad(id);
    }
    void closeWorkspace(const std::string& workspaceID) override { note("closeWorkspace " + workspaceID); }
    bool handlePadShortcut(const PadKeyEvent& e) override {
        shortcuts.push_back(e);
        // The test decides beforehand whether the host claims the key; the event is recorded
        // either way.
        return shortcutAnswer;
    }
    std::vector<std::string> offloadToggles, turnedIntoMain;
    bool setWorkspaceOffloaded(const std::string& workspaceID) override {
        offloadToggles.push_back(workspaceID);
        return false;
    }
    void turnIntoMainPad(const std::string& padID) override { turnedIntoMain.push_back(padID); }
    void armClickOutsideMonitor() override { note("armClickOutside"); }
    void showTrackers() override { note("showTrackers"); }
    bool menuShown = false;
    void showPadMainMenu(bool right) override { note(right ? "mainMenu right" : "mainMenu long"); }
    bool sidebarMenuShown() const override { return menuShown; }
    std::vector<PadMenuBinding> padMenus;
    // Keeps the binding, so a test can examine it after the call that showed the menu has
    // returned.
    void popUpPadMenu(PadMenuBinding binding) override {
        note("padMenu");
        padMenus.push_back(std::move(binding));
    }
    bool isActive() const override { return active; }
    void activate() override {
        active = true;
        note("activate");
    }
    void deactivate() override {
        active = false;
        note("deactivate");
    }
    // Only logs; active keeps its value, unlike in deactivate().
    void hide() override { note("hideApp"); }
    std::uint32_t eventTime = 0;
    std::uint32_t userEventTime() const override { return eventTime; }
    void open(const std::string& url, bool byUserClick) override {
        // Openings that didn't come from a user click leave no record, so an empty list doesn't
        // prove that open() wasn't called.
        if (byUserClick) opened.push_back(url);
    }
};

// A 1440 × 900 monitor with a 25-point top panel: visible frame 1440 × 875.
inline PadScreen mainScreen(std::uint32_t number = 1) { return {Rect{0, 0, 1440, 900}, Rect{0, 0, 1440, 875}, number}; }

} // namespace tav::test
