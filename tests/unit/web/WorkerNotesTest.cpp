// Which page takes a note a service worker showed by itself, against scripted pages that answer when the
// test says and a hand-driven clock: a table of answer orders, then pages that go and pages that never answer.
#include "web/notifications/WorkerNotes.hpp"
#include "support/FakeScheduler.hpp"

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
    explicit ScriptedPage(std::string name) : name(std::move(name)) {}

    void findWorkerNote(const EngineDesktopNote& note,
                        std::function<void(std::optional<std::string>)> listed) override {
        asked.push_back(note.title);
        pending.push_back(std::move(listed));
    }
    void takeWorkerNote(const EngineDesktopNote& note, const std::string& tag, std::uint64_t id,
                        EngineNotificationBus::Answer answer) override {
        taken.push_back({note.title, tag, id});
        answer(40);
    }
    // Answers the oldest question still open.
    void answer(std::optional<std::string> tag) {
        auto listed = std::move(pending.front());
        pending.erase(pending.begin());
        listed(std::move(tag));
    }

    struct Taken {
        std::string title;
        std::string tag;
        std::uint64_t id;
    };
    std::string name;
    std::vector<std::string> asked;
    std::vector<std::function<void(std::optional<std::string>)>> pending;
    std::vector<Taken> taken;
};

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
    // Whether it takes it already before the last answer.
    bool beforeTheLast;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class WorkerNoteOwner : public testing::TestWithParam<OrderCase> {};

TEST_P(WorkerNoteOwner, IsTheFirstListingPageOnceThePagesBeforeItAnswered) {
    const auto& c = GetParam();
    Fixture f;
    std::map<char, ScriptedPage> pages;
    for (char name : {'a', 'b', 'c'})
        pages.emplace(name, std::string(1, name));
    for (auto& [name, page] : pages)
        f.notes.add(page);
    f.notes.place(note("Mention"), f.recordAnswer());
    for (const auto& [name, page] : pages)
        ASSERT_EQ(page.asked, std::vector<std::string>{"Mention"}) << name;

    bool takenEarly = false;
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
        pages.at(c.answers[i].first).answer(c.answers[i].second);
        if (i + 1 < c.answers.size() && !f.answers.empty()) takenEarly = true;
    }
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
    EXPECT_EQ(takenEarly, c.beforeTheLast);
    EXPECT_EQ(f.scheduler.pendingCount(), 0) << "the search's deadline goes with it";
}

INSTANTIATE_TEST_SUITE_P(
    Orders, WorkerNoteOwner,
    testing::Values(
        OrderCase{"FirstListsAndAnswersFirst", {{'a', "room-1"}, {'b', std::nullopt}, {'c', "room-1"}}, 'a', true},
        OrderCase{"LaterPageListsItAlone", {{'a', std::nullopt}, {'b', std::nullopt}, {'c', "room-1"}}, 'c', false},
        OrderCase{"ALaterPageAnsweringFirstWaitsForTheEarlierOnes",
                  {{'c', "room-1"}, {'b', "room-1"}, {'a', std::nullopt}},
                  'b',
                  false},
        OrderCase{"NoPageListsIt", {{'b', std::nullopt}, {'a', std::nullopt}, {'c', std::nullopt}}, 0, false}));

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

TEST(WorkerNotes, EachNoteTakesAnIdOfItsOwnAndSearchesRunApart) {
    Fixture f;
    ScriptedPage page("a");
    f.notes.add(page);
    f.notes.place(note("First"), f.recordAnswer());
    f.notes.place(note("Second"), f.recordAnswer());
    page.answer("t1");
    page.answer("t2");
    ASSERT_EQ(page.taken.size(), 2u);
    EXPECT_EQ(page.taken[0].title, "First");
    EXPECT_EQ(page.taken[1].title, "Second");
    EXPECT_NE(page.taken[0].id, page.taken[1].id);
}

} // namespace
