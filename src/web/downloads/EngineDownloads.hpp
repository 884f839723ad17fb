#pragma once
// Connects the engine's downloads, in every context a pad loads in, to the download manager: each one asks
// where to go, and goes there only once the manager has an answer. The content is written beside the chosen
// file and replaces it only when complete; a download that fails is told once.
#include "platform/LifeToken.hpp"
#include "web/downloads/DownloadFailureNotice.hpp"
#include "web/downloads/DownloadManager.hpp"
#include "web/engine/PadViewRegistry.hpp"

#include <glib-object.h>

#include <memory>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitDownload WebKitDownload;

namespace tav {

class EngineDownloads {
  public:
    // The registry names the pad a download started in.
    EngineDownloads(DownloadManager& manager, DownloadFailureNotice& failures, const PadViewRegistry& pads)
        : manager_(manager),
          failures_(failures),
          pads_(pads) {}
    ~EngineDownloads();
    EngineDownloads(const EngineDownloads&) = delete;
    EngineDownloads& operator=(const EngineDownloads&) = delete;

    // Safe to call again for the same context.
    void attach(WebKitWebContext* context);

  private:
    struct Signals;
    struct Flight;

    void writeBeside(WebKitDownload* download, const std::string& path);

    DownloadManager& manager_;
    DownloadFailureNotice& failures_;
    const PadViewRegistry& pads_;
    // Downloads that end after the program let go of this still clean up, and tell nobody.
    LifeToken alive_;
    // Contexts outlive the program's parts (the default one is process-wide): each is let go at the end.
    std::vector<std::unique_ptr<GWeakRef>> contexts_;
};

} // namespace tav
