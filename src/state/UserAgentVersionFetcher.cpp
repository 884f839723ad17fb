/*
 * Downloads the version document on a detached thread and passes the parsed payload to a callback
 * at most once. fetchUserAgentVersions creates an Exchange shared with the worker, which fills it
 * through signal while the caller may block on it. The caller after its wait, and a callback the
 * worker gives to the default main context, both call consume; whichever first finds a result
 * applies it. A failed or rejected download applies nothing.
 */
#include "state/UserAgentVersionFetcher.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"

#include <libsoup/soup.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tav {

namespace {

// Shared by the waiting main thread, the worker and the late hand-over; the worker may outlive the wait.
struct Exchange {
    std::mutex mutex;
    std::condition_variable done;
    bool signalled = false;
    std::optional<UAPayload> result;
    bool consumed = false; // main thread only
    // A copy of the fetcher's callback, so the exchange does not need the fetcher to stay alive.
    UserAgentVersionFetcher::Apply apply;
};

// Main thread: applies a reply at most once.
void consume(Exchange& ex) {
    std::optional<UAPayload> payload;
    {
        std::lock_guard lock(ex.mutex);
        // With no result yet, consumed stays false, so a call after the wait ran out does not stop
        // a later reply from being applied.
        if (ex.consumed || !ex.result) return;
        ex.consumed = true;
        payload = ex.result;
    }
    // Called with the mutex released, so the callback does not run under the lock.
    ex.apply(*payload);
}

void signal(Exchange& ex, std::optional<UAPayload> result) {
    {
        std::lock_guard lock(ex.mutex);
        ex.result = std::move(result);
        ex.signalled = true;
    }
    ex.done.notify_all();
}

// Returns the body, or none on a transport error or an empty reply.
std::optional<std::string> download(const std::string& url) {
    const auto msg = GRef<SoupMessage>::adopt(soup_message_new("GET", url.c_str()));
    if (!msg) return std::nullopt;
    const auto session = GRef<SoupSession>::adopt(soup_session_new_with_options("timeout", 60u, nullptr));
    const auto stream = GRef<GInputStream>::adopt(soup_session_send(session.get(), msg.get(), nullptr, nullptr));
    if (!stream) return std::nullopt;
    std::optional<std::string> body;
    // The extra byte tells an oversized reply from one exactly at the limit: reading stops at
    // 65537 bytes, and work() rejects any body above 65536.
    std::string bytes(UserAgentVersionFetcher::kMaxReplyBytes + 1, '\0');
    gsize read = 0;
    if (g_input_stream_read_all(stream.get(), bytes.data(), bytes.size(), &read, nullptr, nullptr) && read > 0) {
        bytes.resize(read);
        body = std::move(bytes);
    }
    g_input_stream_close(stream.get(), nullptr, nullptr);
    return body;
}

void work(std::shared_ptr<Exchange> ex, std::string url) {
    // The session's sources must not land on the main thread's context.
    std::optional<std::string> body;
    {
        const GMainContextBox context(g_main_context_new());
        g_main_context_push_thread_default(context.get());
        body = download(url);
        // Popped before the box releases the context; download() has let go of its session and
        // stream by then.
        g_main_context_pop_thread_default(context.get());
    }

    // Without a reply the waiter is not released: start-up waits out its time.
    if (!body) return;
    std::optional<UAPayload> payload;
    if (body->size() <= UserAgentVersionFetcher::kMaxReplyBytes) payload = UAPayload::fromJson(*body);
    if (!payload) {
        log::warning("Something went wrong");
        // Signals without a result, so a waiting caller goes on at once and keeps the versions it
        // has.
        signal(*ex, std::nullopt);
        return;
    }
    signal(*ex, std::move(payload));
    // This heap-held reference keeps the exchange alive after the fetch call has returned; the
    // destroy callback below deletes it.
    auto* late = new std::shared_ptr<Exchange>(std::move(ex));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            consume(**static_cast<std::shared_ptr<Exchange>*>(data));
            return G_SOURCE_REMOVE;
        },
        late, [](gpointer data) { delete static_cast<std::shared_ptr<Exchange>*>(data); });
}

} // namespace

UserAgentVersionFetcher::UserAgentVersionFetcher(std::string baseURL, Apply apply, std::chrono::milliseconds maxWait)
    : baseURL_(std::move(baseURL)),
      apply_(std::move(apply)),
      maxWait_(maxWait) {}

void UserAgentVersionFetcher::fetchUserAgentVersions(bool wait) {
    if (baseURL_.empty()) return;
    std::string base = baseURL_;
    // A base ending in "//" still gives a single slash before "ua". A base of slashes alone leaves
    // no scheme and fails the check below.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string url = base + "/ua/ua2.json";
    if (!GUriBox(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr))) {
        log::warning("The service base address is not a valid address: " + log::address(baseURL_));
        return;
    }

    auto ex = std::make_shared<Exchange>();
    ex->apply = apply_;
    // The worker gets its own url and a share of the exchange, and does not touch the fetcher
    // itself.
    std::thread(work, ex, url).detach();
    if (!wait) return;
    {
        std::unique_lock lock(ex->mutex);
        // The predicate covers a signal sent before the wait began, as well as spurious wake-ups.
        ex->done.wait_for(lock, maxWait_, [&] { return ex->signalled; });
    }
    consume(*ex);
}

} // namespace tav
