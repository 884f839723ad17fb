/*
 * Fetches one body on a detached worker thread and hands it to the main thread at most once.
 * start() launches the worker, which runs a private GLib loop until the reply is complete, fails
 * or is cancelled, then stores the body in Shared. From there either wait() takes it or an idle
 * callback passes it to the handler through deliver(); whichever comes first sets consumed.
 * Worker, idle callback and owner each hold Shared by shared_ptr, so it outlives whichever of them
 * ends first.
 */
#include "recipes/RecipeListDownload.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tav {

struct RecipeListDownload::Shared {
    std::mutex lock;
    std::condition_variable ready;
    // Written by the worker under lock; it stays empty when the fetch fails.
    std::optional<std::string> body;
    bool consumed = false; // touched on the main thread only
    BodyHandler onBody;    // main thread only
    const GRef<GCancellable> cancellable = GRef<GCancellable>::adopt(g_cancellable_new());
    // Cancelling from the main thread while the worker dispatches races GLib's cancellable sources and leaks
    // them, so abandon() hands the cancel to the worker's context while a fetch runs there (under lock).
    GMainContext* worker = nullptr;
    // Guarded by lock together with worker, so an abandon() that comes before the worker publishes
    // its context is still noticed.
    bool abandoned = false;
};

namespace {

constexpr gsize kChunk = 64 * 1024;

// Runs on the worker thread's own context until the reply has been read, failed or run out of time.
struct Fetch {
    GMainLoop* loop = nullptr;
    GRef<GInputStream> stream;
    GCancellable* cancellable = nullptr;
    std::string data;
    std::size_t cap = 0;
    bool ok = false;

    // Every path of the asynchronous chain ends here, because the worker's loop stops only when it
    // is told to quit.
    void finish(bool success) {
        ok = success;
        g_main_loop_quit(loop);
    }

    // Reads one chunk and asks for the next from its own callback, so a single read is pending at
    // a time. The Fetch must stay at its address until finish() has run, since the callback holds
    // a raw pointer to it.
    void readNext() {
        g_input_stream_read_bytes_async(
            stream.get(), kChunk, G_PRIORITY_DEFAULT, cancellable,
            [](GObject* source, GAsyncResult* result, gpointer self) {
                auto* fetch = static_cast<Fetch*>(self);
                const GBytesBox bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, nullptr));
                if (!bytes) return fetch->finish(false);
                gsize size = 0;
                const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
                // Zero bytes without an error marks the end of the stream, so the body is
                // complete.
                if (size == 0) return fetch->finish(true);
                // A body of exactly cap bytes passes; one byte more fails the whole fetch, and no
                // shortened body is delivered.
                if (fetch->data.size() + size > fetch->cap) return fetch->finish(false);
                fetch->data.append(chunk, size);
                fetch->readNext();
            },
            this);
    }
};

std::optional<std::string> fetchOnThisThread(const std::string& url, RecipeListDownload::Limits limits,
                                             RecipeListDownload::Shared& shared) {
    GCancellable* const cancellable = shared.cancellable.get();
    const GMainContextBox context(g_main_context_new());
    {
        std::lock_guard guard(shared.lock);
        // Testing abandoned and publishing the context under one lock leaves no gap: either this
        // sees the flag or abandon() sees the context.
        if (shared.abandoned) return std::nullopt;
        shared.worker = context.get();
    }
    // Must come before the session and its requests, whose callbacks are dispatched on the
    // thread's default context.
    g_main_context_push_thread_default(context.get());
    const GMainLoopBox loop(g_main_loop_new(context.get(), FALSE));
    Fetch fetch;
    fetch.loop = loop.get();
    fetch.cancellable = cancellable;
    fetch.cap = limits.maxBodyBytes;

    // libsoup's own timeout applies to each step; the whole request gets one deadline.
    GSourceBox deadline(g_timeout_source_new(static_cast<guint>(limits.totalTime.count())));
    // On expiry the source cancels the pending send or read, which then completes with an error
    // and reaches finish(false).
    g_source_set_callback(
        deadline.get(),
        [](gpointer c) -> gboolean {
            g_cancellable_cancel(static_cast<GCancellable*>(c));
            return G_SOURCE_REMOVE;
        },
        cancellable, nullptr);
    g_source_attach(deadline.get(), context.get());

    auto session = GRef<SoupSession>::adopt(soup_session_new());
    auto message = GRef<SoupMessage>::adopt(soup_message_new("GET", url.c_str()));
    if (!message) {
        log::warning("recipe list address is not usable: " + log::address(url));
    } else {
        soup_session_send_async(
            session.get(), message.get(), G_PRIORITY_DEFAULT, cancellable,
            [](GObject* source, GAsyncResult* result, gpointer self) {
                auto* fetch = static_cast<Fetch*>(self);
                fetch->stream =
                    GRef<GInputStream>::adopt(soup_session_send_finish(SOUP_SESSION(source), result, nullptr));
                if (!fetch->stream) return fetch->finish(false);
                fetch->readNext();
            },
            &fetch);
        g_main_loop_run(loop.get());
        // The loop has ended, so closing here blocks only this worker thread.
        if (fetch.stream) g_input_stream_close(fetch.stream.get(), nullptr, nullptr);
        fetch.stream.reset();
        message.reset();
    }
    g_source_destroy(deadline.get());
    deadline.reset();
    session.reset();
    // Let the session's pending clean-ups run before its context goes.
    while (g_main_context_iteration(context.get(), FALSE)) {
    }
    {
        // Withdraw the context under the lock before it is released, so that abandon() cannot
        // attach a source to a context that has gone.
        std::lock_guard guard(shared.lock);
        shared.worker = nullptr;
    }
    g_main_context_pop_thread_default(context.get());
    if (!fetch.ok) return std::nullopt;
    return std::move(fetch.data);
}

void deliver(const std::shared_ptr<RecipeListDownload::Shared>& shared) {
    std::string body;
    {
        std::lock_guard guard(shared->lock);
        // Nothing is left to do when wait() already took the body or abandon() dropped the
        // handler.
        if (shared->consumed || !shared->body || !shared->onBody) return;
        shared->consumed = true;
        body = *shared->body;
    }
    // Called after the lock is released: the mutex is not recursive, so a handler calling wait()
    // would otherwise block itself.
    shared->onBody(std::move(body));
}

} // namespace

std::shared_ptr<RecipeListDownload> RecipeListDownload::start(const std::string& url, Limits limits,
                                                              BodyHandler onBody) {
    auto shared = std::make_shared<Shared>();
    shared->onBody = std::move(onBody);
    std::thread([shared, url, limits] {
        auto body = fetchOnThisThread(url, limits, *shared);
        // A failed request leaves the slot empty, so a waiting start-up waits its full time.
        if (!body) return;
        {
            std::lock_guard guard(shared->lock);
            shared->body = std::move(body);
        }
        shared->ready.notify_all();
        // The idle source runs on the default context and owns a heap copy of the shared_ptr,
        // which its destroy function deletes.
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            [](gpointer data) -> gboolean {
                deliver(*static_cast<std::shared_ptr<Shared>*>(data));
                return G_SOURCE_REMOVE;
            },
            new std::shared_ptr<Shared>(shared),
            [](gpointer data) { delete static_cast<std::shared_ptr<Shared>*>(data); });
    }).detach();
    return std::shared_ptr<RecipeListDownload>(new RecipeListDownload(std::move(shared)));
}

RecipeListDownload::~RecipeListDownload() = default;

std::optional<std::string> RecipeListDownload::wait(std::chrono::milliseconds timeout) {
    std::unique_lock guard(shared_->lock);
    // The predicate covers a body that arrived before the wait began as well as spurious wake-ups.
    shared_->ready.wait_for(guard, timeout, [&] { return shared_->body.has_value(); });
    if (!shared_->body || shared_->consumed) return std::nullopt;
    shared_->consumed = true;
    return *shared_->body;
}

void RecipeListDownload::abandon() {
    std::lock_guard guard(shared_->lock);
    shared_->onBody = nullptr;
    shared_->consumed = true;
    shared_->abandoned = true;
    if (!shared_->worker) return;
    // The source takes its own reference to the cancellable and drops it when destroyed, whether
    // or not it ever ran.
    const GSourceBox cancel(g_idle_source_new());
    g_source_set_priority(cancel.get(), G_PRIORITY_DEFAULT);
    g_source_set_callback(
        cancel.get(),
        [](gpointer c) -> gboolean {
            g_cancellable_cancel(static_cast<GCancellable*>(c));
            return G_SOURCE_REMOVE;
        },
        g_object_ref(shared_->cancellable.get()), g_object_unref);
    g_source_attach(cancel.get(), shared_->worker);
}

} // namespace tav
