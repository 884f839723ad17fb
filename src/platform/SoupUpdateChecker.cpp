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
    SoupMessage* message;
    RequestDeadline deadline{double(kTimeoutSeconds)};
    GInputStream* stream = nullptr;
    std::string data;

    ~Request() {
        if (stream) g_object_unref(stream);
        g_object_unref(message);
    }

    void finish(UpdateCheckResult result) {
        SoupUpdateChecker* checker = owner;
        if (checker) checker->running_ = nullptr;
        delete this;
        if (checker) checker->finish(result);
    }

    void fail(const std::string& why) { finish({.error = why}); }

    void readNext() {
        g_input_stream_read_bytes_async(
            stream, kChunk, G_PRIORITY_DEFAULT, deadline.cancellable(),
            [](GObject* source, GAsyncResult* result, gpointer self) {
                auto* request = static_cast<Request*>(self);
                GError* error = nullptr;
                GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
                if (!bytes) {
                    std::string why = error ? error->message : "the feed could not be read";
                    g_clear_error(&error);
                    return request->fail(why);
                }
                gsize size = 0;
                const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
                if (size == 0) {
                    g_bytes_unref(bytes);
                    if (!request->owner) return request->finish({});
                    return request->finish(UpdateFeed::read(request->data, request->owner->runningVersion_));
                }
                if (request->data.size() + size > kMaxFeedBytes) {
                    g_bytes_unref(bytes);
                    return request->fail("the update feed is too large");
                }
                request->data.append(chunk, size);
                g_bytes_unref(bytes);
                request->readNext();
            },
            this);
    }
};

SoupUpdateChecker::SoupUpdateChecker(std::string feedAddress, std::string runningVersion)
    : feedAddress_(std::move(feedAddress)), runningVersion_(std::move(runningVersion)), session_(soup_session_new()) {}

SoupUpdateChecker::~SoupUpdateChecker() {
    if (running_) {
        running_->owner = nullptr;
        running_->deadline.cancel();
    }
    if (invalidAnswer_) g_source_remove(invalidAnswer_);
    soup_session_abort(session_);
    g_object_unref(session_);
}

void SoupUpdateChecker::checkNow(Done done) {
    waiting_.push_back(std::move(done));
    if (running_) return;
    SoupMessage* message = soup_message_new(SOUP_METHOD_GET, feedAddress_.c_str());
    if (!message) {
        // Answered on the next turn, as every other outcome is.
        if (!invalidAnswer_)
            invalidAnswer_ = g_idle_add(
                [](gpointer self) -> gboolean {
                    auto* checker = static_cast<SoupUpdateChecker*>(self);
                    checker->invalidAnswer_ = 0;
                    checker->finish({.error = "the update feed address is not valid"});
                    return G_SOURCE_REMOVE;
                },
                this);
        return;
    }
    running_ = new Request{this, message};
    soup_session_send_async(
        session_, message, G_PRIORITY_DEFAULT, running_->deadline.cancellable(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            auto* request = static_cast<Request*>(self);
            GError* error = nullptr;
            request->stream = soup_session_send_finish(SOUP_SESSION(source), result, &error);
            if (!request->stream) {
                std::string why = error ? error->message : "the feed could not be fetched";
                g_clear_error(&error);
                return request->fail(why);
            }
            const guint status = soup_message_get_status(request->message);
            if (status < 200 || status >= 300) {
                const char* phrase = soup_message_get_reason_phrase(request->message);
                return request->fail("HTTP " + std::to_string(status) + (phrase ? std::string(" ") + phrase : ""));
            }
            request->readNext();
        },
        running_);
}

void SoupUpdateChecker::finish(const UpdateCheckResult& result) {
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting)
        if (done) done(result);
}

} // namespace tav
