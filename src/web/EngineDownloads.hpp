#pragma once
// Connects the engine's downloads, in every context a pad loads in, to the download manager: each one asks
// where to go, and goes there only once the manager has an answer. Replacing a file is allowed only for a
// path the save panel confirmed.
#include "web/DownloadManager.hpp"

#include <glib-object.h>

#include <memory>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

class EngineDownloads {
  public:
    explicit EngineDownloads(DownloadManager& manager) : manager_(manager) {}
    ~EngineDownloads();
    EngineDownloads(const EngineDownloads&) = delete;
    EngineDownloads& operator=(const EngineDownloads&) = delete;

    // Safe to call again for the same context.
    void attach(WebKitWebContext* context);

  private:
    struct Signals;

    DownloadManager& manager_;
    // Contexts outlive the program's parts (the default one is process-wide): each is let go at the end.
    std::vector<std::unique_ptr<GWeakRef>> contexts_;
};

} // namespace tav
