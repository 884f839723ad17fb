// Which page takes a note a service worker showed by itself, against scripted pages that answer when the
// test says and a hand-driven clock: a table of answer orders, then pages that go, pages that never answer and
// pages that answer late, and how long and how many notes wait for them.
#include "web/notifications/WorkerNotes.hpp"
#include "support/FakeScheduler.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

class ScriptedPage final : public WorkerNotePage {
  public:
    explicit ScriptedPage(std::string name, std::string workspace = "W", bool showsNotes = true)
        : name(std::move(name)),
          workspace(std::move(workspace)),
          showsNotes(showsNotes) {}

    void findWorkerNotes(const std::vector<EngineDesktopNote>& notes,
                         std::function<void(WorkerNoteListing)> listed) override {
        std::vector<std::string> titles;
        for (const auto& note : notes)
            titles.push_back(note.title);
        asked.push_back(titles);
        askedAt.push_back(clock ? clock->now() : 0);
        pending.push_back(std::move(listed));
    }
    std::optional<WorkerNoteOwners::Candidate> noteWorkspace() const override {
        return WorkerNoteOwners::Candidate{.workspaceID = workspace, .showsNotes = showsNotes};
    }
    void takeWorkerNote(const EngineDesktopNote& note, const std::string& tag, std::uint64_t id,
                        EngineNotificationBus::Answer answer) override {
        taken.push_back({note.title, tag, id});
        if (answer) answer(40);
    }
    // Lists `listing` at once.
    void listWorkerNotes(std::function<void(std::optional<std::vector<ListedWorkerNote>>)> listed) override {
        ++looks;
        listed(listing);
    }
    void awaitWorkerPost(std::function<void(bool)> posted) override { waits.push_back(std::move(posted)); }
    // The page posts to its worker, or its document goes: the waits open until now end.
    void endWaits(bool posted) {
        auto ended = std::move(waits);
        waits.clear();
        for (auto& wait : ended)
            wait(posted);
    }
    // Answers the oldest question still open: every note listed with the tag, or none.
    void answer(std::optional<std::string> tag, std::optional<double> posted = std::nullopt) {
        auto listed = std::move(pending.front());
        pending.erase(pending.begin());
        const std::size_t count = asked[asked.size() - pending.size() - 1].size();
        listed(WorkerNoteListing{std::vector<std::optional<std::string>>(count, tag),
                                 std::vector<std::optional<double>>(count, posted)});
    }

    // Answers the oldest question note by note: each tag, and when the page posted to the worker listing it.
    void answerEach(std::vector<std::optional<std::string>> tags, std::vector<std::optional<double>> posted) {
        auto listed = std::move(pending.front());
        pending.erase(pending.begin());
        listed(WorkerNoteListing{std::move(tags), std::move(posted)});
    }

    struct Taken {
        std::string title;
        std::string tag;
        std::uint64_t id;
    };
    std::string name;
    std::string workspace;
    bool showsNotes;
    std::vector<std::vector<std::string>> asked;
    // When each question came, by this clock when set.
    const FakeScheduler* clock = nullptr;
    std::vector<double> askedAt;
    std::vector<std::function<void(WorkerNoteListing)>> pending;
    std::vector<Taken> taken;
    std::vector<ListedWorkerNote> listing;
    int looks = 0;
    std::vector<std::function<void(bool)>> waits;
};

ListedWorkerNote listed(const std::string& title, const std::string& tag) {
    return ListedWorkerNote{EngineDesktopNote{.title = title, .body = "hello"}, tag};
}

EngineDesktopNote note(const std::string& title) { return EngineDesktopNote{.title = title, .body = "hello"}; }

struct Fixture {
    FakeScheduler scheduler;
    WorkerNotes notes{scheduler};
    std::vector<std::uint32_t> answers;

    EngineNotificationBus::Answer recordAnswer() {
        return [this](std::uint32_t id) { answers.push_back(id); };
    }
};

// Pages a, b, c, each answering with a tag (listed) or nothing, in the order given.
struct OrderCase {
    const char* name;
    std::vector<std::pair<char, std::optional<std::string>>> answers;
    // The page that takes the note once every answer is in, or 0 for none.
    char taker;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class WorkerNoteTaker : public testing::TestWithParam<OrderCase> {};

TEST_P(WorkerNoteTaker, IsAListingPageOnceEveryPageAnswered) {
    const auto& c = GetParam();
    Fixture f;
    std::map<char, ScriptedPage> pages;
    for (char name : {'a', 'b', 'c'})
        pages.emplace(name, std::string(1, name));
    for (auto& [name, page] : pages)
        f.notes.add(page);
    f.notes.place(note("Mention"), f.recordAnswer());
    for (const auto& [name, page] : pages)
        ASSERT_EQ(page.asked, std::vector<std::vector<std::string>>{{"Mention"}}) << name;

    for (std::size_t i = 0; i < c.answers.size(); ++i) {
        pages.at(c.answers[i].first).answer(c.answers[i].second);
        if (i + 1 < c.answers.size()) EXPECT_TRUE(f.answers.empty()) << "taken before every page answered";
    }
    f.scheduler.advance(0);
    for (const auto& [name, page] : pages) {
        if (name == c.taker) {
            ASSERT_EQ(page.taken.size(), 1u) << name;
            EXPECT_EQ(page.taken[0].tag, "room-1");
            EXPECT_EQ(page.taken[0].id, WorkerNotes::kFirstNoteID);
        } else {
            EXPECT_TRUE(page.taken.empty()) << name;
        }
    }
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>{c.taker ? 40u : 0u});
    EXPECT_EQ(f.scheduler.pendingCount(), 0) << "the round's deadline goes with it";
}

INSTANTIATE_TEST_SUITE_P(
    Orders, WorkerNoteTaker,
    testing::Values(
        OrderCase{"FirstListsAndAnswersFirst", {{'a', "room-1"}, {'b', std::nullopt}, {'c', "room-1"}}, 'a'},
        OrderCase{"LaterPageListsItAlone", {{'a', std::nullopt}, {'b', std::nullopt}, {'c', "room-1"}}, 'c'},
        OrderCase{"ALaterPageAnsweringFirstWaitsForTheEarlierOnes",
                  {{'c', "room-1"}, {'b', "room-1"}, {'a', std::nullopt}},
                  'b'},
        OrderCase{"NoPageListsIt", {{'b', std::nullopt}, {'a', std::nullopt}, {'c', std::nullopt}}, 0}));

TEST(WorkerNotes, WithoutPagesTheEngineHearsNothingWasShown) {
    Fixture f;
    f.notes.place(note("Mention"), f.recordAnswer());
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>{0});
}

TEST(WorkerNotes, APageThatGoesWhileAskedCountsAsNotListingIt) {
    Fixture f;
    ScriptedPage first("a"), second("b");
    f.notes.add(first);
    f.notes.add(second);
    f.notes.place(note("Mention"), f.recordAnswer());
    second.answer("room-1");
    EXPECT_TRUE(f.answers.empty()) << "the first page is asked too";
    f.notes.remove(first);
    f.scheduler.advance(0);
    ASSERT_EQ(second.taken.size(), 1u);
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>{40});
    first.answer("room-1");
    EXPECT_EQ(f.answers.size(), 1u) << "a gone page's late word changes nothing";
}

TEST(WorkerNotes, APageThatNeverAnswersIsPassedOverAtTheDeadline) {
    Fixture f;
    ScriptedPage hung("a"), owner("b");
    f.notes.add(hung);
    f.notes.add(owner);
    f.notes.place(note("Mention"), f.recordAnswer());
    owner.answer("room-1");
    f.scheduler.advance(WorkerNotes::kAnswerSeconds - 0.1);
    EXPECT_TRUE(owner.taken.empty());
    f.scheduler.advance(0.2);
    ASSERT_EQ(owner.taken.size(), 1u);
    hung.answer("room-1");
    EXPECT_TRUE(hung.taken.empty());
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>{40});
}

TEST(WorkerNotes, EachNoteTakesAnIdOfItsOwn) {
    Fixture f;
    ScriptedPage page("a");
    f.notes.add(page);
    f.notes.place(note("First"), f.recordAnswer());
    f.notes.place(note("Second"), f.recordAnswer());
    page.answer("t1");
    page.answer("t2");
    f.scheduler.advance(0);
    ASSERT_EQ(page.taken.size(), 2u);
    EXPECT_EQ(page.taken[0].title, "First");
    EXPECT_EQ(page.taken[1].title, "Second");
    EXPECT_NE(page.taken[0].id, page.taken[1].id);
}

// A burst: the notes that come while the pages are asked about one go together in the next round, so each
// page lists its worker's notes twice for a thousand notes, and none is lost.
TEST(WorkerNotes, ABurstIsAskedAboutInRoundsNotNoteByNote) {
    Fixture f;
    ScriptedPage first("a"), second("b", "W2");
    f.notes.add(first);
    f.notes.add(second);
    for (int i = 0; i < 1000; ++i)
        f.notes.place(note("Note " + std::to_string(i)), f.recordAnswer());
    ASSERT_EQ(first.asked.size(), 1u);
    EXPECT_EQ(first.asked[0], std::vector<std::string>{"Note 0"});
    first.answer("t");
    second.answer(std::nullopt);
    ASSERT_EQ(first.asked.size(), 2u) << "the rest in one round";
    EXPECT_EQ(first.asked[1].size(), 999u);
    EXPECT_EQ(second.asked.size(), 2u);
    first.answer("t");
    second.answer(std::nullopt);
    f.scheduler.advance(0);
    EXPECT_EQ(f.notes.rounds(), 2u);
    EXPECT_EQ(first.taken.size(), 1000u);
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>(1000, 40));
    EXPECT_EQ(f.scheduler.pendingCount(), 0);
}

TEST(WorkerNotes, ARoundAsksAboutNoMoreTextThanItsBound) {
    Fixture f;
    ScriptedPage page("a");
    f.notes.add(page);
    const std::string body(WorkerNotes::kRoundTextBytes / 2, 'x');
    for (int i = 0; i < 4; ++i)
        f.notes.place(EngineDesktopNote{.title = std::to_string(i), .body = body}, f.recordAnswer());
    page.answer("t");
    ASSERT_EQ(page.asked.size(), 2u);
    EXPECT_EQ(page.asked[1], (std::vector<std::string>{"1"})) << "two halves and their titles pass the bound";
    page.answer("t");
    page.answer("t");
    page.answer("t");
    f.scheduler.advance(0);
    EXPECT_EQ(page.taken.size(), 4u);
}

// Two workspaces on one site share its worker, so both pages list the note: the rule chooses between them.
TEST(WorkerNotes, TheWorkspaceWhosePageLastPostedToTheWorkerTakesTheNote) {
    Fixture f;
    ScriptedPage first("a", "W1"), second("b", "W2");
    f.notes.add(first);
    f.notes.add(second);
    f.notes.place(note("Mention"), f.recordAnswer());
    first.answer("room-1", 1000);
    second.answer("room-1", 2000);
    f.scheduler.advance(0);
    EXPECT_TRUE(first.taken.empty());
    EXPECT_EQ(second.taken.size(), 1u);
}

// One page runs two workers of its site and posted only to the first. Its listing of two notes in one round says
// so note by note: the second worker's note is not that page's for it and goes by the rule's next step, to the
// workspace in front last.
TEST(WorkerNotes, APagesPostCountsOnlyForTheNotesOfTheWorkerItPostedTo) {
    Fixture f;
    ScriptedPage poster("a", "W1"), other("b", "W2");
    f.notes.add(poster);
    f.notes.add(other);
    f.notes.inFront("W1");
    f.notes.inFront("W2");
    f.notes.place(note("Earlier"), f.recordAnswer());
    f.notes.place(note("From the first"), f.recordAnswer());
    f.notes.place(note("From the second"), f.recordAnswer());
    poster.answer(std::nullopt);
    other.answer(std::nullopt);
    ASSERT_EQ(poster.asked.back(), (std::vector<std::string>{"From the first", "From the second"}));
    poster.answerEach({"one", "two"}, {1000, std::nullopt});
    other.answerEach({"one", "two"}, {std::nullopt, std::nullopt});
    f.scheduler.advance(0);
    f.scheduler.advance(0);

    ASSERT_EQ(poster.taken.size(), 1u);
    EXPECT_EQ(poster.taken[0].title, "From the first");
    ASSERT_EQ(other.taken.size(), 1u);
    EXPECT_EQ(other.taken[0].title, "From the second");
}

// Once the engine drops the notes it used to hand over, a note is found on the page whose worker lists it, is
// taken by the workspace the rule chooses, as one handed over would be, and only once, however often it is
// listed again; no engine waits to hear of it.
TEST(WorkerNotes, OnceTheEngineGaveUpANoteAPageListsIsTakenOnce) {
    Fixture f;
    ScriptedPage first("a", "W1"), second("b", "W2");
    first.listing = second.listing = {listed("Mention", "room-1")};
    f.notes.add(first);
    f.notes.add(second);
    f.notes.pageLoaded(first);
    EXPECT_EQ(first.looks, 0) << "nothing is looked for while the engine hands the notes over";

    f.notes.engineGaveUp();
    EXPECT_EQ(first.looks, 1);
    EXPECT_EQ(second.looks, 1);
    ASSERT_EQ(first.asked, std::vector<std::vector<std::string>>{{"Mention"}}) << "placed once for both listings";
    first.answer("room-1", 1000);
    second.answer("room-1", 2000);
    f.scheduler.advance(0);
    EXPECT_TRUE(first.taken.empty());
    ASSERT_EQ(second.taken.size(), 1u) << "the page that posted last";
    EXPECT_EQ(second.taken[0].tag, "room-1");
    EXPECT_TRUE(f.answers.empty());

    f.scheduler.advance(WorkerNotes::kLookLastSeconds);
    EXPECT_EQ(first.looks, 3) << "looked at again a moment later";
    EXPECT_EQ(first.asked.size(), 1u) << "a note found before is not placed again";
    EXPECT_EQ(second.taken.size(), 1u);
}

// After the engine gave up, a page is looked at whenever a worker may have just shown a note: after a message
// the page posted to its worker, and after each load, at once and twice more a moment later; a page that posts
// in a burst is looked at once an interval; a page that joins is looked at at once.
TEST(WorkerNotes, OnceTheEngineGaveUpAPageIsLookedAtAfterEachMessageToItsWorkerAndEachLoad) {
    Fixture f;
    ScriptedPage page("a");
    f.notes.add(page);
    f.notes.engineGaveUp();
    EXPECT_EQ(page.looks, 1);
    f.scheduler.advance(WorkerNotes::kLookLastSeconds);
    ASSERT_EQ(page.looks, 3);
    ASSERT_EQ(page.waits.size(), 1u) << "waiting for the page's next message to its worker";

    f.scheduler.advance(1);
    page.listing = {listed("Reply", "room-2")};
    page.endWaits(true);
    EXPECT_EQ(page.looks, 4);
    ASSERT_EQ(page.waits.size(), 1u) << "and for the one after";
    page.answer("room-2");
    f.scheduler.advance(0);
    ASSERT_EQ(page.taken.size(), 1u);
    EXPECT_EQ(page.taken[0].title, "Reply");

    for (int i = 0; i < 20; ++i) {
        f.scheduler.advance(0.1);
        page.endWaits(true);
    }
    EXPECT_EQ(page.looks, 8) << "a burst of two seconds, looked at once an interval";
    f.scheduler.advance(WorkerNotes::kLookLastSeconds);
    EXPECT_EQ(page.looks, 10) << "and twice after its last message";
    EXPECT_EQ(page.asked.size(), 1u) << "the note found before is not placed again";

    page.endWaits(false);
    f.scheduler.advance(WorkerNotes::kLookLastSeconds);
    EXPECT_EQ(page.looks, 10) << "a document that went is not looked at";
    EXPECT_TRUE(page.waits.empty());
    f.notes.pageLoaded(page);
    EXPECT_EQ(page.looks, 11) << "the next one is, once loaded";
    EXPECT_EQ(page.waits.size(), 1u);

    ScriptedPage joining("b");
    f.notes.add(joining);
    EXPECT_EQ(joining.looks, 1);
    f.notes.remove(page);
    f.notes.remove(joining);
    f.scheduler.advance(WorkerNotes::kLookLastSeconds);
    EXPECT_EQ(page.looks, 11) << "a page that went is looked at no more";
    EXPECT_EQ(f.scheduler.pendingCount(), 0);
}

// A page slow to answer delays the notes it may list; within the longest wait it never costs them. Pages a and b
// answer at once without listing the note; c, the worker's own page, answers when the case says, or goes
// instead.
struct LateCase {
    const char* name;
    // When c answers after being asked, past the round's time.
    double seconds;
    std::optional<std::string> tag;
    bool goes;
    // The page that takes the note, or 0 when it is dropped.
    char taker;
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class LatePage : public testing::TestWithParam<LateCase> {};

TEST_P(LatePage, KeepsItsNoteUntilItAnswersAndOnlyANoteNoPageListsIsDropped) {
    const auto& c = GetParam();
    Fixture f;
    ScriptedPage a("a", "W1"), b("b", "W2"), own("c", "W3");
    for (auto* page : {&a, &b, &own})
        f.notes.add(*page);
    f.notes.place(note("Mention"), f.recordAnswer());
    a.answer(std::nullopt);
    b.answer(std::nullopt);
    f.scheduler.advance(c.seconds);
    EXPECT_TRUE(f.answers.empty()) << "nothing is decided while the last page is silent";
    EXPECT_EQ(f.notes.waitingCount(), 1u);
    if (c.goes)
        f.notes.remove(own);
    else
        own.answer(c.tag);
    f.scheduler.advance(0);
    EXPECT_EQ(own.taken.size(), c.taker == 'c' ? 1u : 0u);
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>{c.taker ? 40u : 0u});
    EXPECT_EQ(f.notes.waitingCount(), 0u);
    EXPECT_EQ(f.scheduler.pendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LatePage,
    testing::Values(LateCase{"ListsItPastTheRoundsTime", WorkerNotes::kAnswerSeconds + 1, "room-1", false, 'c'},
                    LateCase{"ListsItJustBeforeTheLongestWait", WorkerNotes::kWaitSeconds - 1, "room-1", false, 'c'},
                    LateCase{"AnswersLateWithoutListingIt", WorkerNotes::kAnswerSeconds + 1, std::nullopt, false, 0},
                    LateCase{"GoesWithoutAnswering", WorkerNotes::kAnswerSeconds + 1, std::nullopt, true, 0}));

// The probe's burst on a loaded machine: the worker's page, the shown pad, lists its 1,000 notes, and two other
// pads' pages do not; every page answers each question 8 seconds after it came, later than a round's time.
TEST(WorkerNotes, ABurstOfAThousandNotesIsKeptWhenEveryPageAnswersLate) {
    Fixture f;
    ScriptedPage own("own", "W1"), other("other", "W2"), third("third", "W3");
    std::vector<ScriptedPage*> pages{&own, &other, &third};
    for (auto* page : pages) {
        page->clock = &f.scheduler;
        f.notes.add(*page);
    }
    f.notes.inFront("W1");
    for (int i = 0; i < 1000; ++i)
        f.notes.place(note("Note " + std::to_string(i)), f.recordAnswer());
    for (int second = 0; second < 60; ++second) {
        f.scheduler.advance(1);
        for (auto* page : pages)
            while (!page->pending.empty() &&
                   page->askedAt[page->asked.size() - page->pending.size()] + 8 <= f.scheduler.now())
                page->answer(page == &own ? std::optional<std::string>("t") : std::nullopt);
    }
    f.scheduler.advance(0);
    EXPECT_EQ(own.taken.size(), 1000u);
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>(1000, 40)) << "none dropped";
    EXPECT_EQ(f.notes.waitingCount(), 0u);
}

// While a page is silent past a round's time, the notes that come next are asked about at once, and go to
// their page as soon as every page has answered, without waiting for the silent page's earlier round.
TEST(WorkerNotes, ASilentPageHoldsOnlyTheRoundItWasAskedIn) {
    Fixture f;
    ScriptedPage quick("quick"), slow("slow", "W2");
    f.notes.add(quick);
    f.notes.add(slow);
    f.notes.place(note("First"), f.recordAnswer());
    quick.answer(std::nullopt);
    f.scheduler.advance(WorkerNotes::kAnswerSeconds + 0.1);
    f.notes.place(note("Second"), f.recordAnswer());
    ASSERT_EQ(quick.asked.size(), 2u) << "asked at once";
    quick.answer("t2");
    slow.answer(std::nullopt);
    EXPECT_EQ(slow.pending.size(), 1u) << "that answer was the first round's";
    f.scheduler.advance(0);
    EXPECT_TRUE(quick.taken.empty()) << "the second round waits for every page until its time is up";
    slow.answer(std::nullopt);
    f.scheduler.advance(0);
    ASSERT_EQ(quick.taken.size(), 1u);
    EXPECT_EQ(quick.taken[0].title, "Second");
    EXPECT_EQ(f.answers, (std::vector<std::uint32_t>{0, 40})) << "the first, listed by no page, went";
}

// The numbers the log's lines give for the notes it stopped waiting for, one line each.
std::vector<int> stoppedWaiting(const LogCapture& log) {
    std::vector<int> counts;
    const std::string head = "Stopped waiting for ";
    for (const auto& line : log.lines())
        if (line.rfind(head, 0) == 0) counts.push_back(std::stoi(line.substr(head.size())));
    return counts;
}

// How long a note waits for a page that does not answer. The page that answers at once lists the note or not;
// the silent page answers after the seconds given, listing the note, or never.
struct WaitCase {
    const char* name;
    bool answeringPageLists;
    std::optional<double> silentAnswersAfter;
    // The page that takes the note, or 0 for none; when the decision falls, from the asking.
    char taker;
    double decidedAfter;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class LongestWait : public testing::TestWithParam<WaitCase> {};

TEST_P(LongestWait, BoundsHowLongANoteWaitsForAPageThatDoesNotAnswer) {
    const auto& c = GetParam();
    LogCapture log;
    Fixture f;
    ScriptedPage answering("a", "W1"), silent("s", "W2");
    f.notes.add(answering);
    f.notes.add(silent);
    f.notes.place(note("Mention"), f.recordAnswer());
    answering.answer(c.answeringPageLists ? std::optional<std::string>("room-1") : std::nullopt);
    f.scheduler.advance(c.decidedAfter - 0.1);
    EXPECT_TRUE(f.answers.empty()) << "decided too early";
    EXPECT_EQ(f.notes.waitingCount(), 1u);
    f.scheduler.advance(0.1);
    if (c.silentAnswersAfter) {
        f.scheduler.advance(std::max(0.0, *c.silentAnswersAfter - c.decidedAfter));
        silent.answer("room-1");
    }
    f.scheduler.advance(0);

    EXPECT_EQ(answering.taken.size(), c.taker == 'a' ? 1u : 0u);
    EXPECT_EQ(silent.taken.size(), c.taker == 's' ? 1u : 0u);
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>{c.taker ? 40u : 0u}) << "the engine hears of it once";
    EXPECT_EQ(f.notes.waitingCount(), 0u);
    EXPECT_EQ(f.scheduler.pendingCount(), 0);
    EXPECT_EQ(stoppedWaiting(log), c.taker ? std::vector<int>{} : std::vector<int>{1}) << "one line counts it";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LongestWait,
    testing::Values(WaitCase{"TheAnsweringPageListsIt", true, std::nullopt, 'a', WorkerNotes::kAnswerSeconds},
                    WaitCase{"TheSilentPageListsItJustInTime", false, WorkerNotes::kWaitSeconds - 1, 's',
                             WorkerNotes::kWaitSeconds - 1},
                    WaitCase{"TheSilentPageNeverAnswers", false, std::nullopt, 0, WorkerNotes::kWaitSeconds},
                    WaitCase{"TheSilentPageListsItTooLate", false, WorkerNotes::kWaitSeconds + 1, 0,
                             WorkerNotes::kWaitSeconds}));

// A page that never answers holds no more notes than the bound: past it, the oldest are let go at once, as notes
// no page lists, and one line counts them.
TEST(WorkerNotes, NoMoreNotesThanTheBoundWaitForASilentPage) {
    LogCapture log;
    Fixture f;
    ScriptedPage answering("a", "W1"), silent("s", "W2");
    f.notes.add(answering);
    f.notes.add(silent);
    const std::size_t count = WorkerNotes::kMaxWaitingNotes + 10;
    for (std::size_t i = 0; i < count; ++i)
        f.notes.place(note("Note " + std::to_string(i)), f.recordAnswer());
    answering.answer(std::nullopt);
    f.scheduler.advance(WorkerNotes::kAnswerSeconds);
    ASSERT_EQ(answering.asked.size(), 2u);
    ASSERT_EQ(answering.asked[1].size(), count - 1) << "the rest in one round";
    answering.answer(std::nullopt);
    EXPECT_TRUE(f.answers.empty());

    f.scheduler.advance(WorkerNotes::kAnswerSeconds);
    EXPECT_EQ(f.answers, std::vector<std::uint32_t>(10, 0)) << "the oldest let go";
    EXPECT_EQ(f.notes.waitingCount(), WorkerNotes::kMaxWaitingNotes);
    EXPECT_EQ(stoppedWaiting(log), std::vector<int>{10});

    f.scheduler.advance(WorkerNotes::kWaitSeconds);
    EXPECT_EQ(f.answers.size(), count);
    EXPECT_EQ(f.notes.waitingCount(), 0u);
    EXPECT_EQ(stoppedWaiting(log), (std::vector<int>{10, int(WorkerNotes::kMaxWaitingNotes)}));
    EXPECT_TRUE(silent.taken.empty());
}

// A page that has left a question unanswered for the longest wait stands for none of the notes it was asked
// about since either: they go together, counted in one line. It is asked no more, so it holds neither the notes
// other pages list nor a growing line of questions; once it answers, it is asked again.
TEST(WorkerNotes, APageSilentForTheLongestWaitIsAskedNoMoreUntilItAnswers) {
    LogCapture log;
    Fixture f;
    ScriptedPage answering("a", "W1"), silent("s", "W2");
    f.notes.add(answering);
    f.notes.add(silent);
    f.notes.place(note("First"), f.recordAnswer());
    answering.answer(std::nullopt);
    f.scheduler.advance(WorkerNotes::kAnswerSeconds + 1);
    f.notes.place(note("Second"), f.recordAnswer());
    ASSERT_EQ(silent.asked.size(), 2u);
    answering.answer(std::nullopt);
    f.scheduler.advance(WorkerNotes::kWaitSeconds - WorkerNotes::kAnswerSeconds - 1);
    EXPECT_EQ(f.answers, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(f.notes.waitingCount(), 0u);
    EXPECT_EQ(stoppedWaiting(log), std::vector<int>{2});

    f.notes.place(note("Third"), f.recordAnswer());
    EXPECT_EQ(silent.asked.size(), 2u) << "not asked again";
    answering.answer("t");
    f.scheduler.advance(0);
    ASSERT_EQ(answering.taken.size(), 1u) << "taken without waiting for the silent page";
    EXPECT_EQ(answering.taken[0].title, "Third");

    silent.answer(std::nullopt);
    silent.answer(std::nullopt);
    f.notes.place(note("Fourth"), f.recordAnswer());
    EXPECT_EQ(silent.asked.size(), 3u) << "asked again once it answered";
}

} // namespace
