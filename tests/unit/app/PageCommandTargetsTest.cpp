// Which pad a page's Home and "open page in browser" act on, over an in-memory store with two workspaces and
// the index page.
#include "app/PageCommandTargets.hpp"
#include "AppFakes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Each test starts from a store with main pad "a" and sub pad "as" in workspace A, and pad "i" on
// the index page. Against it the tests ask which pad Home and the browser command resolve to,
// where an empty answer means that there is no target. An unknown pad id gives an empty answer
// too.
struct PageCommandTargetsTest : testing::Test, CoordinatorsFixture {
    void SetUp() override {
        addPad("a", "A");
        addPad("as", "A", false);
        addPad("i", kIndexPageID, true, kIndexPageID);
    }
};

TEST_F(PageCommandTargetsTest, HomeOnlyFromAMainPadWindowOutsideTheIndexPage) {
    EXPECT_EQ(PageCommandTargets::home(store, "a", true), "a");
    EXPECT_EQ(PageCommandTargets::home(store, "as", false), std::nullopt) << "a sub pad's window";
    EXPECT_EQ(PageCommandTargets::home(store, "i", true), std::nullopt) << "the index page";
    EXPECT_EQ(PageCommandTargets::home(store, "gone", true), std::nullopt);
}

TEST_F(PageCommandTargetsTest, PageForTheBrowserIsTheMainPadsAlsoFromASubPad) {
    EXPECT_EQ(PageCommandTargets::pageForBrowser(store, "as"), "a");
    EXPECT_EQ(PageCommandTargets::pageForBrowser(store, "a"), "a");
    EXPECT_EQ(PageCommandTargets::pageForBrowser(store, "gone"), std::nullopt);
}

TEST_F(PageCommandTargetsTest, AWorkspaceWithoutItsMainPadHasNoTarget) {
    // The same question gave "a" while the main pad existed. Without it the answer is empty and
    // does not fall back to the sub pad that asked.
    store.removePad("a");
    EXPECT_EQ(PageCommandTargets::pageForBrowser(store, "as"), std::nullopt);
}

} // namespace
