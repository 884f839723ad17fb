#pragma once
// One fetch of the recipe list on a worker thread with its own main context and HTTP session, so a waiting
// start-up never runs the default context's other sources. The worker only fetches bytes; the body is handed
// to the main thread, either to a caller that waits for it or through an idle source on the default context,
// never both.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tav {

class RecipeListDownload {
  public:
    struct Limits {
        std::size_t maxBodyBytes = 4 * 1024 * 1024;
        std::chrono::milliseconds totalTime{10000};
    };
    using BodyHandler = std::function<void(std::string body)>;

    // Starts the GET at once. onBody runs on the default main context when the body was not taken by wait().
    static std::shared_ptr<RecipeListDownload> start(const std::string& url, Limits limits, BodyHandler onBody);
    ~RecipeListDownload();

    // Main thread. Blocks until a body has been read or the time has passed, without running any main
    // context; a body returned here is not delivered to onBody.
    std::optional<std::string> wait(std::chrono::milliseconds timeout);
    // Main thread. Stops the fetch and drops any later delivery (the owner is going away).
    void abandon();

    struct Shared;

  private:
    explicit RecipeListDownload(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
};

} // namespace tav
