#include "platform/ContextThread.hpp"

#include <glib.h>
#include <pthread.h>

#include <string>

namespace tav {

ContextThread::ContextThread(const char* name)
    : context_(g_main_context_new()),
      loop_(g_main_loop_new(context_, FALSE)) {
    thread_ = std::thread([this, label = std::string(name)] {
        pthread_setname_np(pthread_self(), label.substr(0, 15).c_str());
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        // Answers that came in before the stop still reach their handlers, which free what they carry.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    });
}

ContextThread::~ContextThread() {
    // A source, not g_main_context_invoke: that would run the quit here when the loop has not yet started,
    // and the loop would then run for ever.
    GSource* quit = g_idle_source_new();
    g_source_set_callback(
        quit,
        +[](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop_, nullptr);
    g_source_attach(quit, context_);
    g_source_unref(quit);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

} // namespace tav
