#pragma once
// A thread that runs a main context of its own, for work that must go on while the main thread is busy (a
// start-up holds the default context for seconds). It sleeps in poll while nothing is due.
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace tav {

class ContextThread {
  public:
    // `name` is the thread's name as tools show it (at most 15 characters).
    explicit ContextThread(const char* name);
    // Stops the loop, runs what is already due and joins the thread.
    ~ContextThread();
    ContextThread(const ContextThread&) = delete;
    ContextThread& operator=(const ContextThread&) = delete;

    GMainContext* context() const { return context_; }

  private:
    GMainContext* context_;
    GMainLoop* loop_;
    std::thread thread_;
};

} // namespace tav
