// The recipe-list download against a loopback server that answers from its own thread, so the start-up wait
// (which must not run the default main context) can be observed.
#include "recipes/BuiltinRecipes.hpp"
#include "recipes/RecipeStore.hpp"

#include "platform/UserDefaults.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tav;
using namespace std::chrono_literals;
using Response = test::LoopbackServer::Response;

namespace {

// These tests check how a RecipeStore downloads its recipe list: how long start-up is held, when
// the reply is merged, and which replies are dropped. ThreadedServer runs a loopback server on a
// thread with its own GLib context, so it can answer while the test thread is blocked in
// downloadRecipes. Its constructor returns only once the address is known, and its destructor ends
// the loop and joins the thread. The RecipeDownload fixture points a store at that address, and
// the tests then read recipeCache and rawRecipeJSON, running the main loop themselves whenever a
// late reply has to be delivered.
class ThreadedServer {
  public:
    explicit ThreadedServer(std::function<Response()> reply) {
        std::mutex lock;
        std::condition_variable started;
        bool ready = false;
        // The thread is started in the constructor body, after the members have been initialised,
        // because it writes loop_ and base_. The locals it captures by reference last only until
        // the constructor returns, so the thread may use them only for the start-up handshake;
        // reply is copied because it is needed for longer.
        thread_ = std::thread([&, reply] {
            GMainContext* context = g_main_context_new();
            g_main_context_push_thread_default(context);
            loop_ = g_main_loop_new(context, FALSE);
            {
                // The inner scope destroys the server after the loop has ended but before the loop
                // and its context are released.
                test::LoopbackServer server;
                server.serve(kRecipeListPath, [this, reply](const std::string&, const std::string&) {
                    // Counted before the reply is built, so a reply that reads hits sees its own
                    // request included (1 for the first), and a test can see the request while the
                    // reply is still sleeping.
                    ++hits;
                    return reply();
                });
                {
                    std::lock_guard guard(lock);
                    base_ = server.url("");
                    ready = true;
                }
                started.notify_one();
                g_main_loop_run(loop_);
            }
            g_main_loop_unref(loop_);
            g_main_context_pop_thread_default(context);
            g_main_context_unref(context);
        });
        std::unique_lock guard(lock);
        // The predicate covers both a notification sent before the wait begins and a spurious
        // wake-up. Taking the lock also makes loop_ and base_, written by the other thread,
        // visible here.
        started.wait(guard, [&] { return ready; });
    }
    ~ThreadedServer() {
        g_main_loop_quit(loop_);
        // A std::thread destroyed while still joinable would end the program, and the running
        // thread still uses the members.
        thread_.join();
    }

    const std::string& base() const { return base_; }
    // Atomic because the server thread increments it while the test thread reads it.
    std::atomic<int> hits{0};

  private:
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::string base_;
};

// A list with one complete entry, always titled "Fetched". The domain is pasted into the JSON
// unescaped, so it must contain no quotes or backslashes.
Response listReply(const std::string& domainID) {
    return Response{.contentType = "application/json",
                    .body = R"({"recipes": [{"domainID": ")" + domainID +
                            R"(", "icon": "favicon", "title": "Fetched", "url": "https://)" + domainID +
                            R"(/", "categories": []}]})"};
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class RecipeDownload : public ::testing::Test {
  protected:
    std::unique_ptr<RecipeStore> makeStore(const std::string& base, std::chrono::milliseconds wait = 2000ms,
                                           RecipeListDownload::Limits limits = {}) {
        // An empty base leaves the service address unset, which is how a test asks for a store
        // without a service.
        if (!base.empty()) defaults_.setValue(defaults_keys::kServiceBaseURL, base);
        // The empty asset path means no shipped list, so after loading the catalogue holds just
        // the 15 built-in recipes.
        auto store = std::make_unique<RecipeStore>(
            defaults_, RecipeStore::Options{makeBuiltinRecipes(), "", dir_.path(), wait, limits});
        store->loadRecipes();
        return store;
    }

    // Set when the default main context ran a source during the call.
    bool defaultContextRan(const std::function<void()>& call) {
        bool ran = false;
        guint idle = g_idle_add(
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &ran);
        call();
        // A source that ran has already removed itself. One that did not must go now, because it
        // points at the local flag.
        if (!ran) g_source_remove(idle);
        return ran;
    }

    MemoryUserDefaults defaults_;
    test::TempDir dir_;
};

TEST_F(RecipeDownload, ReplyInTimeIsMergedBeforeStartUpGoesOn) {
    ThreadedServer server([] { return listReply("quick.example"); });
    // The extra slash must still lead to a request for kRecipeListPath, the path whose requests
    // hits counts.
    auto store = makeStore(server.base() + "/");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(defaultContextRan([&] { store->downloadRecipes(false); }));
    // Well below the 2 s wait, so it was the reply that ended the waiting.
    EXPECT_LT(secondsSince(start), 1.5);
    ASSERT_TRUE(store->recipeCache.contains("quick.example"));
    EXPECT_EQ(store->recipeCache.at("quick.example")->title, "Fetched");
    EXPECT_EQ(store->rawRecipeJSON, listReply("quick.example").body);
    EXPECT_EQ(server.hits, 1);
    // The idle delivery of the same body merges nothing twice.
    store->recipeCache.at("quick.example")->title = "Changed";
    // The title was altered by hand, so a second merge of the body would show by putting "Fetched"
    // back.
    test::runFor(0.2);
    EXPECT_EQ(store->recipeCache.at("quick.example")->title, "Changed");
}

// The reply takes 700 ms and the wait is 200 ms. Returning between 0.19 s and 0.6 s shows that the
// wait ran out before the reply came.
TEST_F(RecipeDownload, LateReplyIsMergedLaterOnTheMainLoop) {
    ThreadedServer server([] {
        g_usleep(700 * 1000);
        return listReply("late.example");
    });
    auto store = makeStore(server.base(), 200ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(defaultContextRan([&] { store->downloadRecipes(false); }));
    EXPECT_GE(secondsSince(start), 0.19);
    EXPECT_LT(secondsSince(start), 0.6);
    EXPECT_FALSE(store->recipeCache.contains("late.example"));
    EXPECT_TRUE(test::runUntil([&] { return store->recipeCache.contains("late.example"); }, 5));
}

TEST_F(RecipeDownload, RefusedConnectionWaitsTheFullTwoSeconds) {
    std::string base;
    {
        // Opened only to obtain an address; once the scope closes, nothing listens there.
        test::LoopbackServer closed;
        base = closed.url("");
    }
    auto store = makeStore(base);
    const auto start = std::chrono::steady_clock::now();
    store->downloadRecipes(false);
    const double waited = secondsSince(start);
    EXPECT_GE(waited, 1.95);
    EXPECT_LT(waited, 3.0);
    EXPECT_EQ(store->recipeCache.size(), 15u);
    EXPECT_EQ(store->rawRecipeJSON, "{}");
}

TEST_F(RecipeDownload, ErrorPageIsKeptAsTextAndMergesNothing) {
    ThreadedServer server([] { return Response{.status = 503, .body = "<html><body>down</body></html>"}; });
    auto store = makeStore(server.base());
    const auto start = std::chrono::steady_clock::now();
    store->downloadRecipes(false);
    EXPECT_LT(secondsSince(start), 1.5);
    EXPECT_EQ(store->rawRecipeJSON, "<html><body>down</body></html>");
    EXPECT_EQ(store->recipeCache.size(), 15u);
}

// Undecodable bytes give "", which differs from the "{}" seen when no reply was accepted.
TEST_F(RecipeDownload, BodyThatIsNotUtf8LeavesEmptyText) {
    ThreadedServer server([] { return Response{.body = "\xff\xfe{}"}; });
    auto store = makeStore(server.base());
    store->downloadRecipes(false);
    EXPECT_EQ(store->rawRecipeJSON, "");
}

struct CapCase {
    const char* name;
    std::size_t maxBytes;
    std::chrono::milliseconds totalTime;
    int serverDelayMs;
};

class Caps : public RecipeDownload, public ::testing::WithParamInterface<CapCase> {};

TEST_P(Caps, ReplyBeyondTheCapIsDropped) {
    const auto c = GetParam();
    ThreadedServer server([c] {
        g_usleep(c.serverDelayMs * 1000);
        Response reply = listReply("capped.example");
        // Trailing blanks keep the JSON valid but push the body past 1024 bytes, so in the
        // Oversized case only the size cap can reject it.
        reply.body += std::string(4096, ' ');
        return reply;
    });
    auto store = makeStore(server.base(), 100ms, RecipeListDownload::Limits{c.maxBytes, c.totalTime});
    store->downloadRecipes(false);
    // Longer than the slowest reply (800 ms), so a reply that was wrongly accepted would have been
    // merged by now.
    test::runFor(1.2);
    EXPECT_FALSE(store->recipeCache.contains("capped.example"));
    EXPECT_EQ(store->rawRecipeJSON, "{}");
}

// Each case breaks one limit and stays well inside the other: Oversized has 10 s to finish, while
// TooSlow allows 1 MiB but stops at 300 ms against an 800 ms reply.
INSTANTIATE_TEST_SUITE_P(Limits, Caps,
                         ::testing::Values(CapCase{"Oversized", 1024, 10000ms, 0},
                                           CapCase{"TooSlow", 1u << 20, 300ms, 800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecipeDownload, NoServiceAddressMeansNoRequestAndNoWait) {
    ThreadedServer server([] { return listReply("never.example"); });
    auto store = makeStore("");
    const auto start = std::chrono::steady_clock::now();
    store->downloadRecipes(false);
    EXPECT_LT(secondsSince(start), 0.1);
    // Gives a request that had merely been postponed the time to show up in hits.
    test::runFor(0.3);
    EXPECT_EQ(server.hits, 0);
    EXPECT_EQ(store->recipeCache.size(), 15u);
}

TEST_F(RecipeDownload, AfterWakeTheListIsFetchedWithoutWaiting) {
    ThreadedServer server([] {
        g_usleep(300 * 1000);
        return listReply("wake.example");
    });
    auto store = makeStore(server.base());
    const auto start = std::chrono::steady_clock::now();
    store->downloadRecipes(true);
    // The reply needs 300 ms, so returning within 0.2 s proves the call did not wait for it.
    EXPECT_LT(secondsSince(start), 0.2);
    EXPECT_TRUE(test::runUntil([&] { return store->recipeCache.contains("wake.example"); }, 5));
}

// A reply that comes after its store is gone changes nothing: neither a recipe the store handed out, which a pad
// may still hold, nor the next store, which may sit where the gone one was. The server answers one request at a
// time, so the next store's reply comes after the gone one's.
TEST_F(RecipeDownload, ReplyAfterTheStoreIsGoneIsDropped) {
    // Declared before the server so that it outlives the thread that reads it.
    std::string retitled;
    ThreadedServer server([&] {
        g_usleep(300 * 1000);
        // The first request gets an entry for a built-in recipe, which would retitle it "Fetched"
        // if merged; later requests get next.example.
        return listReply(server.hits == 1 ? retitled : "next.example");
    });
    auto store = makeStore(server.base());
    const PadRecipePtr kept = store->localRecipes.front();
    const std::string title = kept->title;
    retitled = kept->id.value();
    store->downloadRecipes(true);
    // The server has the request but sleeps 300 ms before answering, so the store is destroyed
    // with its reply still outstanding.
    ASSERT_TRUE(test::runUntil([&] { return server.hits == 1; }, 5));
    store.reset();

    auto next = makeStore(server.base());
    next->downloadRecipes(true);
    ASSERT_TRUE(test::runUntil([&] { return next->recipeCache.contains("next.example"); }, 10));
    EXPECT_EQ(kept->title, title);
    EXPECT_EQ(next->recipeCache.at(retitled)->title, title);
}

} // namespace
