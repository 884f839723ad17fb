// Browser identities: the exact texts, and the version-list download against a loopback server that runs
// on its own thread and context, since the start-up wait never turns the main loop.
#include "state/Consts.hpp"
#include "state/UserAgentTable.hpp"
#include "state/UserAgentVersionFetcher.hpp"
#include "support/LogCapture.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace tav;
using namespace std::chrono;

namespace {

// The expected texts are written out in full, so a changed built-in version or template fails here
// until these literals follow it.
const char* kSafari = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                      "Version/18.3 Safari/605.1.15";
const char* kChrome = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
                      "Chrome/133.0.0.0 Safari/537.36";
const char* kEdge = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
                    "Chrome/133.0.0.0 Safari/537.36 Edg/133.0.0.0";
const char* kMobile = "Mozilla/5.0 (iPhone; CPU iPhone OS 18_3_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
                      "Gecko) Version/18.3 Mobile/15E148 Safari/604.1";

const char* kReply = R"({"webKitVersion":"605.1.15","chromeVersion":"140.0.0.0","edgeVersion":"133.0.0.0",)"
                     R"("iOSVersion":"18_3_1","mobileBuild":"15E148","safariBuild":"604.1"})";

TEST(UserAgentTexts, BuiltInValues) {
    UserAgentTable table;
    EXPECT_EQ(table.text(UserAgent::Safari), kSafari);
    EXPECT_EQ(table.text(UserAgent::Chrome), kChrome);
    EXPECT_EQ(table.text(UserAgent::Edge), kEdge);
    EXPECT_EQ(table.text(UserAgent::Mobile), kMobile);
    EXPECT_EQ(Consts::userAgentString(UserAgent::Mobile), kMobile);
    EXPECT_EQ(mobileUserAgentString(), kMobile);
    EXPECT_EQ(Consts::userAgents().size(), 4u);
}

TEST(UserAgentTexts, NewChromeVersionChangesOnlyChromeAndEdge) {
    UserAgentTable table;
    table.apply(*UAPayload::fromJson(kReply));
    EXPECT_EQ(table.text(UserAgent::Safari), kSafari);
    EXPECT_EQ(table.text(UserAgent::Mobile), kMobile);
    EXPECT_NE(table.text(UserAgent::Chrome)->find("Chrome/140.0.0.0 Safari/537.36"), std::string::npos);
    // The Edge text holds two versions: the Chrome one, which moves to 140, and its own, which the
    // reply leaves at 133.
    EXPECT_NE(table.text(UserAgent::Edge)->find("Chrome/140.0.0.0 Safari/537.36 Edg/133.0.0.0"), std::string::npos);
}

TEST(UserAgentTexts, SpacesAreTrimmedOnlyAtTextEnds) {
    UAPayload p;
    p.chromeVersion = "1.0  ";
    p.edgeVersion = "2.0  ";
    UserAgentTable table("18.3", p);
    // The two spaces that end the Chrome version stay, and the template's own space makes three
    // before "Safari". The Edge version ends its text, so there the same two spaces are cut.
    EXPECT_NE(table.text(UserAgent::Chrome)->find("Chrome/1.0   Safari/537.36"), std::string::npos);
    EXPECT_TRUE(table.text(UserAgent::Edge)->ends_with("Edg/2.0"));
}

TEST(UserAgentTexts, DownloadedControlCharactersNeverReachAText) {
    // In a raw literal the backslashes reach the JSON parser, which turns them into real control
    // characters: a line feed, a carriage return, a NUL, U+0085 and a tab.
    auto p = UAPayload::fromJson(R"({"webKitVersion":"605.1.15\n","chromeVersion":"13\r3\u0000.0\u0085",)"
                                 R"("edgeVersion":"1\t","iOSVersion":"18","mobileBuild":"1","safariBuild":"6"})");
    ASSERT_TRUE(p);
    // Dropping the carriage return, the NUL and U+0085 leaves "133.0". This check is needed for
    // U+0085, whose UTF-8 bytes 0xC2 0x85 both lie above the limit tested in the loop below.
    EXPECT_EQ(p->chromeVersion, "133.0");
    UserAgentTable table("18.3", *p);
    for (const auto& [agent, text] : table.texts())
        for (char c : text)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << text;
}

TEST(UserAgentTexts, PayloadNeedsAllSixStringKeys) {
    // `safariBuild` is left out here; the next reply has all six keys but gives `chromeVersion` as
    // a number. Either one rejects the whole payload, so no partly filled one comes back.
    EXPECT_FALSE(UAPayload::fromJson(R"({"webKitVersion":"1","chromeVersion":"1","edgeVersion":"1",)"
                                     R"("iOSVersion":"1","mobileBuild":"1"})"));
    EXPECT_FALSE(UAPayload::fromJson(R"({"webKitVersion":"1","chromeVersion":1,"edgeVersion":"1",)"
                                     R"("iOSVersion":"1","mobileBuild":"1","safariBuild":"1"})"));
    EXPECT_FALSE(UAPayload::fromJson("<html>"));
}

TEST(UserAgentNames, CaseSensitiveRawValues) {
    EXPECT_EQ(userAgentFromRaw("Edge"), UserAgent::Edge);
    EXPECT_EQ(userAgentFromRaw("Safari"), UserAgent::Safari);
    EXPECT_FALSE(userAgentFromRaw("edge"));
    EXPECT_FALSE(userAgentFromRaw("Mozilla/5.0 custom"));
}

// A loopback server answering on a thread of its own.
class ThreadedServer {
  public:
    // The constructor returns only once the thread has set up the server and stored its address,
    // so `base()` can be called straight away. `setUp` runs on the server's thread, before the
    // address is handed out, so no request can come ahead of its replies.
    explicit ThreadedServer(std::function<void(test::LoopbackServer&)> setUp) {
        std::mutex m;
        std::condition_variable cv;
        bool ready = false;
        thread_ = std::thread([&, setUp] {
            GMainContext* ctx = g_main_context_new();
            // The context is made the thread's default before the server is built, so that the
            // server can attach to it and not to the main one.
            g_main_context_push_thread_default(ctx);
            {
                test::LoopbackServer server;
                setUp(server);
                loop_ = g_main_loop_new(ctx, FALSE);
                {
                    std::lock_guard lock(m);
                    url_ = server.url();
                    ready = true;
                }
                cv.notify_all();
                g_main_loop_run(loop_);
                // The count is taken after the loop has ended but before the server goes at the
                // end of this block. The block also makes sure the server is destroyed before its
                // context is popped and released.
                hits_ = server.hits("/ua/ua2.json");
            }
            g_main_context_pop_thread_default(ctx);
            g_main_context_unref(ctx);
        });
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return ready; });
    }
    ~ThreadedServer() { stop(); }
    // Ends the loop and joins the thread before reading `hits_`, since the thread writes the count
    // last. The loop is released only after the join because the thread uses it until then. A
    // second call, such as the destructor's, finds nothing to join and returns the same count.
    int stop() {
        if (thread_.joinable()) {
            g_main_loop_quit(loop_);
            thread_.join();
            g_main_loop_unref(loop_);
        }
        return hits_;
    }
    // Drops the last character, the slash that ends the server's address, so tests can try a base
    // with and without it.
    std::string base() const { return url_.substr(0, url_.size() - 1); }

  private:
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::string url_;
    int hits_ = 0;
};

struct Probe {
    std::shared_ptr<UserAgentTable> table = std::make_shared<UserAgentTable>();
    UserAgentVersionFetcher::Apply apply() {
        // The callback holds its own share of the table, so a reply that comes late still has a
        // live table to write to.
        auto t = table;
        return [t](const UAPayload& p) { t->apply(p); };
    }
};

double timed(const std::function<void()>& f) {
    // The steady clock never goes backwards, so a change of the system time cannot upset the
    // limits tested below.
    const auto start = steady_clock::now();
    f();
    return duration<double>(steady_clock::now() - start).count();
}

test::LoopbackServer::Response json(const std::string& body) { return {200, "application/json", body, {}}; }

TEST(VersionListDownload, GoodReplyIsAppliedBeforeTheWaitEnds) {
    ThreadedServer server([](test::LoopbackServer& s) { s.serve("/ua/ua2.json", json(kReply)); });
    Probe probe;
    // This base ends in a slash and the next test's does not; both must lead to the same path. The
    // single hit counted at the end shows that this one did.
    UserAgentVersionFetcher fetcher(server.base() + "/", probe.apply(), milliseconds(2000));
    const double took = timed([&] { fetcher.fetchUserAgentVersions(true); });
    // The limit lies well under the 2 second wait, so passing it means the reply ended the wait.
    // The next line then finds the new version without the main loop having turned.
    EXPECT_LT(took, 1.5);
    EXPECT_EQ(probe.table->payload().chromeVersion, "140.0.0.0");
    EXPECT_EQ(server.stop(), 1);
}

TEST(VersionListDownload, FiveKeyReplyChangesNothingAndEndsTheWaitEarly) {
    ThreadedServer server([](test::LoopbackServer& s) {
        s.serve("/ua/ua2.json", json(R"({"webKitVersion":"1","chromeVersion":"1","edgeVersion":"1",)"
                                     R"("iOSVersion":"1","mobileBuild":"1"})"));
    });
    Probe probe;
    UserAgentVersionFetcher fetcher(server.base(), probe.apply(), milliseconds(2000));
    const double took = timed([&] { fetcher.fetchUserAgentVersions(true); });
    // A reply that is refused also ends the wait: the table keeps its built-in texts, but start-up
    // does not lose the full 2 seconds.
    EXPECT_LT(took, 1.5);
    EXPECT_EQ(probe.table->text(UserAgent::Chrome), kChrome);
}

TEST(VersionListDownload, NoServerWaitsTheFullTime) {
    int port;
    {
        // Taking a port and giving it up again yields an address where nothing listens.
        test::LoopbackServer closed; // a port that is free again once this goes
        port = closed.port();
    }
    Probe probe;
    UserAgentVersionFetcher fetcher("http://127.0.0.1:" + std::to_string(port), probe.apply(), milliseconds(300));
    const double took = timed([&] { fetcher.fetchUserAgentVersions(true); });
    // A failed connection does not cut the wait short, unlike a refused reply. The bound is
    // slightly under the 300 ms asked for, to allow for timer rounding.
    EXPECT_GE(took, 0.29);
    EXPECT_LT(took, 1.0);
    EXPECT_EQ(probe.table->text(UserAgent::Chrome), kChrome);
}

TEST(VersionListDownload, SlowServerWaitsAtMostTwoSecondsAndTheLateReplyComesThroughTheMainLoop) {
    ThreadedServer server([](test::LoopbackServer& s) {
        s.serve("/ua/ua2.json", [](const std::string&, const std::string&) {
            // The reply takes 2.5 seconds, longer than the fetcher's default wait, so it can only
            // arrive after the call has returned.
            std::this_thread::sleep_for(milliseconds(2500));
            return json(kReply);
        });
    });
    Probe probe;
    bool otherSourceRan = false;
    // This source sits on the main context and would run if the wait turned the main loop. The
    // flag must still be false after the call.
    g_idle_add(
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &otherSourceRan);
    UserAgentVersionFetcher fetcher(server.base(), probe.apply());
    const double took = timed([&] { fetcher.fetchUserAgentVersions(true); });
    EXPECT_GE(took, 1.95);
    // The upper bound stays below the server's 2.5 seconds, so the call must have given up by
    // itself and not been ended by the reply.
    EXPECT_LT(took, 2.4);
    EXPECT_FALSE(otherSourceRan);
    EXPECT_EQ(probe.table->text(UserAgent::Chrome), kChrome);
    // Turning the main loop now lets the late reply through, and it is applied as a timely one
    // would be.
    EXPECT_TRUE(test::runUntil([&] { return probe.table->payload().chromeVersion == "140.0.0.0"; }, 5));
}

TEST(VersionListDownload, AnUnusableBaseAddressIsLoggedWithoutItsTokens) {
    test::LogCapture log;
    Probe probe;
    // No port above 65535: the address does not parse.
    UserAgentVersionFetcher fetcher("https://svc.example:99999/base?token=s3cret#key=s3cret", probe.apply());
    fetcher.fetchUserAgentVersions(true);
    // The logged address stops before the query and the fragment, the two places where this base
    // carries a token.
    EXPECT_TRUE(log.contains("The service base address is not a valid address: https://svc.example:99999/base"));
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST(VersionListDownload, EmptyBaseAddressSendsNothingAndDoesNotWait) {
    Probe probe;
    UserAgentVersionFetcher fetcher("", probe.apply(), milliseconds(2000));
    // With a 2 second wait configured, returning within 50 ms shows that the wait was skipped and
    // not merely cut short.
    EXPECT_LT(timed([&] { fetcher.fetchUserAgentVersions(true); }), 0.05);
}

} // namespace
