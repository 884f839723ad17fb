// The pacing of desktop notifications on a hand-driven clock: what is sent, held and dropped while a burst
// comes in, and while the one call in flight gets no answer.
#include "platform/NotificationPacer.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

class NotificationPacerTest : public testing::Test {
  protected:
    test::FakeScheduler scheduler;
    std::vector<std::string> sent;
    std::vector<bool> bursts;
    std::vector<std::string> dropped;
    NotificationPacer pacer{scheduler, 2.0,
                            [this](const std::string& key, bool burst) {
                                sent.push_back(key);
                                bursts.push_back(burst);
                            },
                            [this](const std::string& key) { dropped.push_back(key); }};
};

TEST_F(NotificationPacerTest, ABurstFromOneGroupShowsItsFirstAtOnceAndThenOnlyItsLatest) {
    for (int i = 0; i < 1000; ++i)
        pacer.submit("n" + std::to_string(i), "W1");
    EXPECT_EQ(sent, std::vector<std::string>{"n0"});
    EXPECT_EQ(pacer.heldCount(), 1u);
    EXPECT_EQ(dropped.size(), 998u);
    pacer.finished();
    scheduler.advance(1.9);
    EXPECT_EQ(sent.size(), 1u) << "held until the group has been quiet";
    scheduler.advance(0.2);
    EXPECT_EQ(sent, (std::vector<std::string>{"n0", "n999"}));
    EXPECT_EQ(bursts, (std::vector<bool>{false, true}));
    pacer.finished();
    scheduler.advance(10);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(scheduler.pendingCount(), 0) << "nothing wakes while idle";
}

TEST_F(NotificationPacerTest, AServerThatNeverAnswersHoldsOneCallAndOneNotePerGroup) {
    pacer.submit("a1", "A");
    for (int i = 0; i < 100; ++i) {
        pacer.submit("b" + std::to_string(i), "B");
        pacer.submit("c" + std::to_string(i), "C");
        pacer.submit("a" + std::to_string(i + 2), "A");
        scheduler.advance(0.5);
    }
    EXPECT_EQ(sent, std::vector<std::string>{"a1"});
    EXPECT_TRUE(pacer.inFlight());
    EXPECT_EQ(pacer.heldCount(), 3u);

    // The call finally fails (its time-out): the rest follow one at a time.
    pacer.finished();
    EXPECT_EQ(sent, (std::vector<std::string>{"a1", "b99"}));
    pacer.finished();
    pacer.finished();
    EXPECT_EQ(sent, (std::vector<std::string>{"a1", "b99", "c99", "a101"}));
}

TEST_F(NotificationPacerTest, GroupsDoNotWaitForEachOthersQuiet) {
    pacer.submit("a1", "A");
    pacer.finished();
    pacer.submit("b1", "B");
    EXPECT_EQ(sent, (std::vector<std::string>{"a1", "b1"}));
    scheduler.advance(3);
    pacer.finished();
    pacer.submit("a2", "A");
    EXPECT_EQ(sent.back(), "a2");
    EXPECT_FALSE(bursts.back()) << "after a quiet interval a note stands alone";
}

TEST_F(NotificationPacerTest, UngroupedNotesAreNeitherMergedNorDelayed) {
    pacer.submit("x", "");
    pacer.submit("y", "");
    pacer.finished();
    pacer.finished();
    EXPECT_EQ(sent, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(dropped.empty());
}

TEST_F(NotificationPacerTest, AWithdrawnNoteIsNeverSent) {
    pacer.submit("a1", "A");
    pacer.submit("a2", "A");
    EXPECT_TRUE(pacer.withdraw("a2"));
    EXPECT_FALSE(pacer.withdraw("a1")) << "already sent";
    pacer.finished();
    scheduler.advance(5);
    EXPECT_EQ(sent, std::vector<std::string>{"a1"});
}

} // namespace
