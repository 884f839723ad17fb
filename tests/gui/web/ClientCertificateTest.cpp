// A real pad web view against an HTTPS loopback server that asks for a client certificate, both certificates
// made for the test: the stored identity for the host is shown, none goes on without one, and a server the
// engine does not trust fails the load without asking anyone.
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/QuietWebPadHost.hpp"
#include "support/TempDir.hpp"
#include "support/TestCertificate.hpp"
#include "support/WebPadFixture.hpp"
#include "web/dialogs/ClientIdentities.hpp"
#include "web/pad/PadWebView.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

using namespace tav;
using namespace tav::test;

namespace {

struct LoadHost final : QuietWebPadHost {
    int failed = 0;
    void padLoadFailed(const std::string&) override { ++failed; }
};

struct Case {
    const char* name;
    bool storeIdentity;
    bool trustServer;
    bool loads;
    std::vector<std::string> serverSaw;
};

class ClientCertificate : public testing::TestWithParam<Case>, public WebPadFixture<LoadHost> {
  protected:
    TempDir dir;
    PemClientIdentities identities{dir.path()};
    TestCertificate serverCertificate = TestCertificate::make("127.0.0.1", true);
    std::shared_ptr<GTlsCertificate> serverTls = serverCertificate.tlsCertificate();
    LoopbackServer server{serverTls.get()};
    GtkWidget* window = nullptr;
    std::unique_ptr<PadWebView> view;

    void SetUp() override {
        ASSERT_TRUE(serverTls);
        records.pads["p"] = WebPadInfo{"svc.example", "W", true};
        records.workspaces["W"] = {};
        records.addRecipe("svc.example");
        server.serve("/", LoopbackServer::Response{.body = "<html><head><title>Vault</title></head></html>"});
        if (GetParam().storeIdentity)
            writeFile(dir.file("127.0.0.1.pem"), TestCertificate::make("Pad User", false).pem());
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        view = std::make_unique<PadWebView>(environment({.identities = &identities}), "p", "svc.example");
        gtk_container_add(GTK_CONTAINER(window), view->rootWidget());
        gtk_widget_show_all(window);
        if (GetParam().trustServer)
            webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view->engineView()),
                                                              serverTls.get(), "127.0.0.1");
    }
    void TearDown() override {
        view.reset();
        gtk_widget_destroy(window);
    }
};

TEST_P(ClientCertificate, TheHostsStoredIdentityIsShownOrTheLoadGoesOnWithoutOne) {
    view->load(server.url("/"));
    const auto loaded = [&] {
        return !host.finished.empty() && view->padTitle() == std::optional<std::string>("Vault");
    };
    ASSERT_TRUE(runUntil([&] { return loaded() || host.failed > 0; }, 30));
    EXPECT_EQ(loaded(), GetParam().loads);
    EXPECT_EQ(host.failed > 0, !GetParam().loads);
    // The page's own request is what counts: a later one (the page's icon) may ride a resumed TLS session,
    // where the server sees no certificate again.
    const auto& seen = server.clientCertificates();
    ASSERT_EQ(seen.empty(), GetParam().serverSaw.empty());
    if (!seen.empty()) {
        EXPECT_EQ(seen.front(), GetParam().serverSaw.front());
    }
    EXPECT_TRUE(prompts.dialogs.shown.empty()) << "certificates never ask the user";
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientCertificate,
                         testing::Values(Case{"StoredIdentity", true, true, true, {"CN=Pad User"}},
                                         Case{"NoIdentity", false, true, true, {""}},
                                         Case{"UntrustedServer", true, false, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
