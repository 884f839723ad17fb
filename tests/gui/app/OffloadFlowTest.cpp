// The real program under Xvfb with pages from a loopback server: an offloaded workspace starts with its
// placeholder and no page, and Return wakes it; the sub pad's turn-into-main button keeps its running page;
// a pad reopens at the address its page moved to.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace tav::test;

namespace {

constexpr const char* workspaceID = "NOTES_3";
constexpr const char* mainPadID = "PAD-NOTES-1";
constexpr const char* subPadID = "PAD-NOTES-SUB";

std::optional<nlohmann::json> storedPad(const std::string& padID) {
    for (const auto& pad : storedPads())
        if (pad.value("padID", "") == padID) return pad;
    return std::nullopt;
}

std::string dump() {
    std::string text;
    for (const auto& pad : storedPads())
        text += pad.dump() + "\n";
    return text;
}

// Rewrites the stored pads (id, record, id, record, ...) before the program starts.
void changeStoredPads(const std::function<void(nlohmann::json&)>& change) {
    auto pads = storedDocument("padInfos");
    ASSERT_TRUE(pads && pads->is_array());
    change(*pads);
    writeStoredDocument("padInfos", *pads);
}

class OffloadFlow : public testing::Test {
  protected:
    // Every beat of a page: its own load and whether it was told it is a main pad.
    std::set<std::string> beats;
    LoopbackServer web;
    XTestDriver input;
    std::optional<ProgramUnderTest> app;
};

TEST_F(OffloadFlow, AnOffloadedWorkspaceStartsWithoutItsPageAndReturnOnThePlaceholderWakesIt) {
    web.serve("/page", LoopbackServer::Response{.body = "<!DOCTYPE html><title>Notes</title><p>notes</p>"});
    writeWorkspaces({{workspaceID, mainPadID, web.url("/page")}}, workspaceID);
    changeStoredPads([](nlohmann::json& pads) {
        for (auto& pad : pads)
            if (pad.is_object() && pad["padID"] == mainPadID) pad["offloaded"] = true;
    });
    app.emplace();
    ASSERT_TRUE(app->started());

    const auto pad = waitForMainPadOnScreen();
    ASSERT_TRUE(pad) << "the offloaded workspace's main pad slides in";
    ASSERT_TRUE(runUntil([&] { return input.focusIsIn(pad->x, pad->y, pad->width, pad->height); }, 20))
        << "the placeholder's pad has the keyboard";
    runFor(1.0);
    EXPECT_EQ(web.hits("/page"), 0) << "an offloaded pad loads nothing";

    // Pressed again while the window manager may still be handing the keyboard over; once the page is back,
    // a further Return goes to the page.
    EXPECT_TRUE(runUntil(
        [&] {
            input.key(XK_Return);
            return runUntil([&] { return web.hits("/page") == 1; }, 3);
        },
        30))
        << "Return brings the page back";
    EXPECT_TRUE(runUntil([] { return storedPad(mainPadID) && (*storedPad(mainPadID))["offloaded"] == false; }, 10))
        << dump();
}

TEST_F(OffloadFlow, TheTurnIntoMainButtonKeepsTheSubPadsRunningPage) {
    web.serve("/beat", [this](const std::string&, const std::string& query) {
        beats.insert(query);
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    web.serve("/main", LoopbackServer::Response{.body = "<!DOCTYPE html><title>Notes</title><p>main</p>"});
    web.serve("/child", LoopbackServer::Response{.body = R"(<!DOCTYPE html><title>Thread</title><script>
const load = Math.random().toString(36).slice(2);
setInterval(() => fetch("/beat?" + load + "," + (window.__pad ? window.__pad.padIsMain : "none")), 200);
</script><p>thread</p>)"});
    writeWorkspaces({{workspaceID, mainPadID, web.url("/main")}}, workspaceID);
    changeStoredPads([&](nlohmann::json& pads) {
        nlohmann::json sub = pads[1];
        sub["padID"] = subPadID;
        sub["isMainPad"] = false;
        sub["padURL"] = web.url("/child");
        sub["padOrigURL"] = web.url("/child");
        sub["padFrame"] = nlohmann::json::parse("[[128,80],[1024,640]]");
        pads.push_back(subPadID);
        pads.push_back(sub);
    });
    app.emplace();
    ASSERT_TRUE(app->started());

    std::string load;
    ASSERT_TRUE(runUntil(
        [&] {
            for (const auto& beat : beats)
                if (beat.ends_with(",false")) load = beat.substr(0, beat.size() - 6);
            return !load.empty();
        },
        60))
        << "the sub pad's page runs";

    // The turn-into-main button is the third in the title bar of the sub pad at root (128, 80).
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(128 + 2 * 31 + 15, 80 + 14);
            input.click();
            return runUntil(
                [] {
                    const auto pad = storedPad(subPadID);
                    return pad && (*pad)["isMainPad"] == true && (*pad)["workspaceID"] != workspaceID;
                },
                2);
        },
        20))
        << dump();
    EXPECT_EQ((*storedPad(subPadID))["domainID"], "127.0.0.1")
        << "an address without a registrable domain keeps the domain";
    EXPECT_TRUE(runUntil([&] { return beats.count(load + ",true") == 1; }, 20))
        << "the same page, told it is a main pad now";
    EXPECT_EQ(web.hits("/child"), 1) << "the page was not loaded again";
}

TEST_F(OffloadFlow, APadReopensAtTheAddressItsPageMovedTo) {
    web.serve("/start", LoopbackServer::Response{
                            .body = "<!DOCTYPE html><script>setTimeout(() => location.href = '/next', 100);</script>"});
    web.serve("/next", LoopbackServer::Response{.body = "<!DOCTYPE html><title>Next</title><p>next</p>"});
    writeWorkspaces({{workspaceID, mainPadID, web.url("/start")}}, workspaceID);
    app.emplace();
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(
        runUntil([&] { return storedPad(mainPadID) && (*storedPad(mainPadID))["padURL"] == web.url("/next"); }, 60))
        << dump();
    ASSERT_TRUE(app->terminate());
    app.reset();

    app.emplace();
    ASSERT_TRUE(app->started());
    EXPECT_TRUE(runUntil([&] { return web.hits("/next") == 2; }, 60));
    EXPECT_EQ(web.hits("/start"), 1);
}

} // namespace
