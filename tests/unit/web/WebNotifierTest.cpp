// What the engine notification provider does with each notification: the record it builds, what it drops
// and which of the badges, the list and the desktop notification it reaches.
#include "web/WebNotifier.hpp"

#include "support/FakeWebRecords.hpp"
#include "ui/NotificationStore.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace tav;

namespace {

class Host : public WebNotificationHost {
  public:
    bool started = true;
    NotificationStore store;
    std::map<std::string, std::string> mainPads;
    std::string listPadID;
    int badgeRefreshes = 0;
    int listReloads = 0;
    std::vector<std::pair<std::string, std::uint64_t>> delivered;

    bool initialized() const override { return started; }
    bool addNotification(const NotificationInfo& note) override { return store.add(note); }
    std::optional<std::string> mainPadID(const std::string& workspaceID) const override {
        auto it = mainPads.find(workspaceID);
        return it == mainPads.end() ? std::nullopt : std::optional(it->second);
    }
    void refreshBadges() override { ++badgeRefreshes; }
    std::string notificationsListPadID() const override { return listPadID; }
    void reloadNotificationsList() override { ++listReloads; }
    void deliverUserNotification(const std::string& workspaceID, std::uint64_t id) override {
        delivered.emplace_back(workspaceID, id);
    }
    void receiveWebNotification(const NotificationInfo&) override {}
};

class WebNotifierTest : public testing::Test {
  protected:
    test::FakeWebRecords records;
    Host host;

    void SetUp() override {
        records.pads["main"] = WebPadInfo{"mail.example", "ws", true, "Mail"};
        records.pads["second"] = WebPadInfo{"mail.example", "ws", false, "Mail 2"};
        records.workspaces["ws"] = WebWorkspacePrefs{};
        host.mainPads["ws"] = "main";
    }

    static EngineNotification note(std::uint64_t id, std::string title = "T") {
        return EngineNotification{id, std::move(title), "B", "tag", "http://127.0.0.1:8080"};
    }
};

TEST_F(WebNotifierTest, StoresTheRecordAndPostsIt) {
    WebNotifier notifier(records, host, "main", 17);
    notifier.showNotification(note(5));
    const auto stored = host.store.note("ws", 5, false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "T");
    EXPECT_EQ(stored->body, "B");
    EXPECT_EQ(stored->tag, "tag");
    EXPECT_EQ(stored->origin, "http://127.0.0.1:8080");
    EXPECT_EQ(stored->iconurl, "");
    EXPECT_EQ(stored->lang, "");
    EXPECT_EQ(stored->dir, "");
    EXPECT_EQ(stored->type, WebNotifier::kEngineNotificationType);
    EXPECT_EQ(stored->hash, 17);
    EXPECT_FALSE(stored->read);
    EXPECT_FALSE(stored->shim);
    EXPECT_EQ(host.badgeRefreshes, 1);
    EXPECT_EQ(host.delivered, (std::vector<std::pair<std::string, std::uint64_t>>{{"ws", 5}}));
}

TEST_F(WebNotifierTest, EmptyTitleTakesThePadsTitle) {
    WebNotifier notifier(records, host, "second", 1);
    notifier.showNotification(note(5, ""));
    ASSERT_TRUE(host.store.note("ws", 5, false));
    EXPECT_EQ(host.store.note("ws", 5, false)->title, "Mail 2");
}

TEST_F(WebNotifierTest, SameIdIsStoredAndPostedOnce) {
    WebNotifier notifier(records, host, "main", 1);
    notifier.showNotification(note(5, "first"));
    notifier.showNotification(note(5, "second"));
    EXPECT_EQ(host.store.unreadCount("ws"), 1);
    EXPECT_EQ(host.store.note("ws", 5, false)->title, "first");
    EXPECT_EQ(host.delivered.size(), 1u);
    EXPECT_EQ(host.badgeRefreshes, 1);
}

TEST_F(WebNotifierTest, BadgeOnlyWorkspaceGetsTheBadgeButNoDesktopNotification) {
    records.workspaces["ws"].badgeOnly = true;
    WebNotifier notifier(records, host, "main", 1);
    notifier.showNotification(note(5));
    EXPECT_EQ(host.store.unreadCount("ws"), 1);
    EXPECT_EQ(host.badgeRefreshes, 1);
    EXPECT_TRUE(host.delivered.empty());
}

TEST_F(WebNotifierTest, WithoutWorkspacePrefsNothingIsPosted) {
    records.workspaces.clear();
    WebNotifier notifier(records, host, "main", 1);
    notifier.showNotification(note(5));
    EXPECT_EQ(host.badgeRefreshes, 1);
    EXPECT_TRUE(host.delivered.empty());
}

TEST_F(WebNotifierTest, BeforeStartUpNothingIsKept) {
    host.started = false;
    WebNotifier notifier(records, host, "main", 1);
    notifier.showNotification(note(5));
    EXPECT_EQ(host.store.totalUnreadCount(), 0);
    EXPECT_EQ(host.badgeRefreshes, 0);
    EXPECT_TRUE(host.delivered.empty());
}

TEST_F(WebNotifierTest, UnknownPadIsIgnored) {
    WebNotifier notifier(records, host, "gone", 1);
    notifier.showNotification(note(5));
    EXPECT_EQ(host.store.totalUnreadCount(), 0);
    EXPECT_EQ(host.badgeRefreshes, 0);
}

TEST_F(WebNotifierTest, WorkspaceWithoutMainPadKeepsTheRecordQuietly) {
    host.mainPads.clear();
    WebNotifier notifier(records, host, "main", 1);
    notifier.showNotification(note(5));
    EXPECT_EQ(host.store.unreadCount("ws"), 1);
    EXPECT_EQ(host.badgeRefreshes, 0);
    EXPECT_TRUE(host.delivered.empty());
}

TEST_F(WebNotifierTest, TwoPadsOfOneWorkspaceListNewestFirst) {
    WebNotifier first(records, host, "main", 1);
    WebNotifier second(records, host, "second", 2);
    first.showNotification(note(5, "older"));
    second.showNotification(note(6, "newer"));
    EXPECT_EQ(host.store.unreadCount("ws"), 2);
    EXPECT_EQ(host.store.note("ws", 0, true)->title, "newer");
    EXPECT_EQ(host.store.note("ws", 0, true)->hash, 2);
    EXPECT_EQ(host.delivered.size(), 2u);
}

TEST_F(WebNotifierTest, OpenListOfTheWorkspaceReloadsInsteadOfPosting) {
    host.listPadID = "main";
    WebNotifier notifier(records, host, "second", 1);
    notifier.showNotification(note(5));
    EXPECT_EQ(host.listReloads, 1);
    EXPECT_EQ(host.badgeRefreshes, 1);
    EXPECT_TRUE(host.delivered.empty());

    // The list showing another workspace does not count.
    host.listPadID = "elsewhere";
    notifier.showNotification(note(6));
    EXPECT_EQ(host.listReloads, 1);
    EXPECT_EQ(host.delivered.size(), 1u);
}

} // namespace
