#pragma once
// Everything a pad web view under test is made with: records kept in maps, a host of the test's choosing,
// prompts and page seams that write down or refuse, and the view registry the downloads name their pad by.
// A test derives from it beside its gtest base and makes each view from `environment()`.
#include "support/FakePageMessages.hpp"
#include "support/FakeWebPrompts.hpp"
#include "support/FakeWebRecords.hpp"
#include "support/PageSeams.hpp"
#include "support/QuietWebPadHost.hpp"
#include "web/engine/PadViewRegistry.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/loading/WebProcessRecovery.hpp"
#include "web/notifications/NotificationPermissions.hpp"

#include <string>
#include <vector>

namespace tav::test {

// Writes down each address handed to the desktop, marked when a click sent it.
class RecordingOpener : public ExternalOpener {
  public:
    std::vector<std::string> opened;
    void open(const std::string& uri, bool byUserClick) override {
        opened.push_back(uri + (byUserClick ? " (click)" : ""));
    }
};

// What a test puts in place of the fixture's own parts; the index page's address where a view may show it.
struct WebPadParts {
    std::string indexPageURL;
    ClientIdentities* identities = nullptr;
    WebNotificationHost* notifications = nullptr;
    PagePermissions* permissions = nullptr;
    EngineGeolocation* geolocation = nullptr;
    PageDialogPresenter* dialogs = nullptr;
};

template <class Host = QuietWebPadHost> class WebPadFixture {
  public:
    WebPadEnvironment environment(const WebPadParts& parts = {}) {
        return WebPadEnvironment{
            .records = records,
            .host = host,
            .pages = pages,
            .opener = opener,
            .downloads = prompts.engine,
            .views = padViews,
            .prompts = prompts.host,
            .dialogs = parts.dialogs ? *parts.dialogs : prompts.dialogs,
            .identities = parts.identities ? *parts.identities : prompts.identities,
            .indexPageURL = parts.indexPageURL,
            .notifications = parts.notifications ? *parts.notifications : seams.notes,
            .notificationPermissions = notificationPermissions,
            .permissions = parts.permissions ? *parts.permissions : seams.permissions,
            .geolocation = parts.geolocation ? *parts.geolocation : seams.geolocation,
            .workerNotes = seams.workerNotes,
            .restart = restart,
        };
    }

    FakeWebRecords records;
    Host host;
    FakePageMessages pages;
    RecordingOpener opener;
    // Made before the views a test keeps, so they outlive them.
    PadViewRegistry padViews;
    NotificationPermissions notificationPermissions;
    TestPrompts prompts{padViews};
    TestPageSeams seams{records};
    // A launch, not a start after a crash: pages load at once.
    PagesAfterRestart restart{0};
};

} // namespace tav::test
