/*
 * Fetches the update feed asynchronously and gives one result to every caller that was waiting for
 * it. A check queues its callback and starts a request only if none is running; the request then
 * reads the body chunk by chunk, and at its end the feed is parsed against the running version.
 * Each request ends through its own finish, which frees it and passes the result to the checker if
 * that still exists. One deadline covers both the sending and all the reads.
 */
#include "platform/SoupUpdateChecker.hpp"

#include "platform/RequestDeadline.hpp"
#include "platform/UpdateFeed.hpp"

#include <libsoup/soup.h>

namespace tav {

namespace {
constexpr gsize kChunk = 16 * 1024;
}

// Lives until libsoup has answered, even when the checker went first (owner is then null).
struct SoupUpdateChecker::Request {
    SoupUpdateChecker* owner;
    GRef<SoupMessage> message;
    RequestDeadline deadline{double(kTimeoutSeconds)};
    GRef<GInputStream> stream;
    std::string data;

    void finish(UpdateCheckResult result) {
        // The owner is copied out because the request is gone after the delete. running_ is
        // cleared before the callbacks run, so one that asks for another check starts a new
        // request instead of joining a freed one.
        SoupUpdateChecker* checker = owner;
        if (checker) checker->running_ = nullptr;
        delete this;
        if (checker) checker->finish(result);
    }

    void fail(const std::string& why) { finish({.error = why}); }

    void readNext() {
        g_input_stream_read_bytes_async(
            stream.get(), kChunk, G_PRIORITY_DEFAULT, deadline.cancellable(),
            [](GObject* source, GAsyncResult* result, gpointer self) {
                auto* request = static_cast<Request*>(self);
                GErrorBox error;
                const GBytesBox bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, into(error)));
                if (!bytes) return request->fail(error ? error->message : "the feed could not be read");
                gsize size = 0;
                const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
                if (size == 0) {
                    // An empty chunk is the end of the body. Without an owner there is no version
                    // to compare with and no one to tell, so an empty result just frees the
                    // request.
                    if (!request->owner) return request->finish({});
                    return request->finish(UpdateFeed::read(request->data, request->owner->runningVersion_));
                }
                // Tested before appending, so data never grows past the limit; a feed of exactly
                // that size is accepted.
                if (request->data.size() + size > kMaxFeedBytes) return request->fail("the update feed is too large");
                request->data.append(chunk, size);
                request->readNext();
            },
            this);
    }
};

SoupUpdateChecker::SoupUpdateChecker(std::string feedAddress, std::string runningVersion)
    : feedAddress_(std::move(feedAddress)),
      runningVersion_(std::move(runningVersion)),
      session_(GRef<SoupSession>::adopt(soup_session_new())) {}

SoupUpdateChecker::~SoupUpdateChecker() {
    if (running_) {
        // The cancelled operation still calls back later, so the request is left to free itself
        // then. It must have lost its owner by that time, or it would reach into a destroyed
        // checker.
        running_->owner = nullptr;
        running_->deadline.cancel();
    }
    if (invalidAnswer_) g_source_remove(invalidAnswer_);
    soup_session_abort(session_.get());
}

void SoupUpdateChecker::checkNow(Done done) {
    waiting_.push_back(std::move(done));
    // A caller arriving during a request shares that request's answer.
    if (running_) return;
    auto message = GRef<SoupMessage>::adopt(soup_message_new(SOUP_METHOD_GET, feedAddress_.c_str()));
    if (!message) {
        // Answered on the next turn, as every other outcome is.
        if (!invalidAnswer_)
            invalidAnswer_ = g_idle_add(
                [](gpointer self) -> gboolean {
                    auto* checker = static_cast<SoupUpdateChecker*>(self);
                    // Cleared before the callbacks, so a check made from one of them can queue a
                    // new answer, and the destructor does not remove a source that has already
                    // run.
                    checker->invalidAnswer_ = 0;
                    checker->finish({.error = "the update feed address is not valid"});
                    return G_SOURCE_REMOVE;
                },
                this);
        return;
    }
    running_ = new Request{this, std::move(message)};
    soup_session_send_async(
        session_.get(), running_->message.get(), G_PRIORITY_DEFAULT, running_->deadline.cancellable(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            auto* request = static_cast<Request*>(self);
            GErrorBox error;
            request->stream =
                GRef<GInputStream>::adopt(soup_session_send_finish(SOUP_SESSION(source), result, into(error)));
            if (!request->stream) return request->fail(error ? error->message : "the feed could not be fetched");
            const guint status = soup_message_get_status(request->message.get());
            if (status < 200 || status >= 300) {
                const char* phrase = soup_message_get_reason_phrase(request->message.get());
                return request->fail("HTTP " + std::to_string(status) + (phrase ? std::string(" ") + phrase : ""));
            }
            request->readNext();
        },
        running_);
}

void SoupUpdateChecker::finish(const UpdateCheckResult& result) {
    // The list is taken first: a callback that calls checkNow adds to the new list and waits for
    // the next answer.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting)
        if (done) done(result);
}

} // namespace tav
