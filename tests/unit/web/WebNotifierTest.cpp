// What the engine notification provider makes of each notification: the record it builds and hands to the
// intake, against a recording intake.
#include "web/notifications/WebNotifier.hpp"

#include "support/FakeWebRecords.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace tav;

namespace {

// Notes from pages and from workers go into one list, in the order they arrive, so a test can
// check both how many came and which was last. The reply offered for a worker's note is left
// unanswered.
class Host : public WebNotificationHost {
  public:
    std::vector<NotificationInfo> received;
    void receiveWebNotification(const NotificationInfo& note) override { received.push_back(note); }
    void receiveWorkerNotification(const NotificationInfo& note, WorkerNoteReply) override { received.push_back(note); }
};

// googletest builds a new fixture for each test, so no test sees notes received in another.
class WebNotifierTest : public testing::Test {
  protected:
    test::FakeWebRecords records;
    Host host;

    void SetUp() override {
        // Both pads belong to the same workspace and differ in title, so a test can tell whether a
        // value was taken from the right pad or merely from the right workspace.
        records.pads["main"] = WebPadInfo{"mail.example", "ws", true, "Mail"};
        records.pads["second"] = WebPadInfo{"mail.example", "ws", false, "Mail 2"};
        records.workspaces["ws"] = WebWorkspacePrefs{};
    }

    // Only the id and title vary between tests; the body, tag and origin are fixed values that the
    // first test looks for in the finished record.
    static EngineNotification note(std::uint64_t id, std::string title = "T") {
        return EngineNotification{id, std::move(title), "B", "tag", "http://127.0.0.1:8080"};
    }
};

TEST_F(WebNotifierTest, BuildsTheRecordAndHandsItOver) {
    WebNotifier notifier(records, host, "main", 17);
    // Taken before the call, as the engine's notification carries no time: the notifier has to
    // stamp the record itself, and the stamp cannot be earlier than this.
    const auto before = std::chrono::system_clock::now();
    notifier.showNotification(note(5));
    ASSERT_EQ(host.received.size(), 1u);
    const auto& stored = host.received[0];
    EXPECT_EQ(stored.workspaceID, "ws");
    EXPECT_EQ(stored.id, 5u);
    EXPECT_EQ(stored.title, "T");
    EXPECT_EQ(stored.body, "B");
    EXPECT_EQ(stored.tag, "tag");
    EXPECT_EQ(stored.origin, "http://127.0.0.1:8080");
    EXPECT_EQ(stored.iconurl, "");
    EXPECT_EQ(stored.lang, "");
    EXPECT_EQ(stored.dir, "");
    EXPECT_EQ(stored.type, WebNotifier::kEngineNotificationType);
    EXPECT_EQ(stored.hash, 17);
    EXPECT_GE(stored.time, before);
    EXPECT_FALSE(stored.read);
    EXPECT_FALSE(stored.shim);
}

// Uses the second pad, so that "Mail 2" can only have come from the notifier's own pad and not
// from the other one in the workspace.
TEST_F(WebNotifierTest, EmptyTitleTakesThePadsTitle) {
    WebNotifier notifier(records, host, "second", 1);
    notifier.showNotification(note(5, ""));
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].title, "Mail 2");
}

// Keeping one note per id is the intake's rule; the notifier hands over whatever the engine raises.
TEST_F(WebNotifierTest, SameIdIsHandedOverEachTime) {
    WebNotifier notifier(records, host, "main", 1);
    notifier.showNotification(note(5, "first"));
    notifier.showNotification(note(5, "second"));
    ASSERT_EQ(host.received.size(), 2u);
    EXPECT_EQ(host.received[1].title, "second");
}

// No record exists for "gone", so there is no workspace to file the note under, and the intake
// must not be called at all.
TEST_F(WebNotifierTest, UnknownPadIsIgnored) {
    WebNotifier notifier(records, host, "gone", 1);
    notifier.showNotification(note(5));
    EXPECT_TRUE(host.received.empty());
}

// The hash is the one given to each notifier when it was made. It is what sets the two notes apart
// by view, since both carry the workspace "ws".
TEST_F(WebNotifierTest, EachPadsNotesCarryItsOwnViewHash) {
    WebNotifier first(records, host, "main", 1);
    WebNotifier second(records, host, "second", 2);
    first.showNotification(note(5, "older"));
    second.showNotification(note(6, "newer"));
    ASSERT_EQ(host.received.size(), 2u);
    EXPECT_EQ(host.received[0].hash, 1);
    EXPECT_EQ(host.received[1].hash, 2);
    EXPECT_EQ(host.received[1].workspaceID, "ws");
}

} // namespace

namespace {

// Each "é" takes two bytes in UTF-8, so a text cut to the limit in characters is twice that many
// bytes long. A cut that counted bytes would leave half as much and fail here. The same long text
// serves as title and tag because they share a limit.
TEST_F(WebNotifierTest, LongTextsAreCutToWhatADesktopNotificationShows) {
    WebNotifier notifier(records, host, "main", 1);
    // Two-byte characters, so the cut counts characters, not bytes.
    std::string title, body;
    for (int i = 0; i < 5000; ++i)
        title += "é";
    for (int i = 0; i < 10000; ++i)
        body += "é";
    notifier.showNotification(EngineNotification{5, title, body, title, "http://127.0.0.1:8080"});
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].title.size(), 2 * NotificationInfo::kMaxTitleCharacters);
    EXPECT_EQ(host.received[0].tag.size(), 2 * NotificationInfo::kMaxTitleCharacters);
    EXPECT_EQ(host.received[0].body.size(), 2 * NotificationInfo::kMaxBodyCharacters);
}

} // namespace
