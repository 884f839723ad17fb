// Where a sub pad turned into a main pad goes, which workspace a pad's new address belongs to, and where new
// workspace ids draw their numbers, from the real recipe store with its built-in recipes.
#include "AppFakes.hpp"

#include "app/RecipeStorePadRecipes.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "recipes/RandomSource.hpp"
#include "recipes/RecipeStore.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Hands out one number and counts the draws.
class FixedNumbers final : public RandomSource {
  public:
    explicit FixedNumbers(int value) : value_(value) {}
    int draws = 0;
    // The requested range is ignored, so the same value comes back for any bounds and the ids
    // built from it can be predicted.
    int uniformInt(int, int) override {
        ++draws;
        return value_;
    }

  private:
    int value_;
};

struct OwnCase {
    const char* name;
    std::string address;
    std::string domainID;
};

struct OwnWorkspaceTest : testing::TestWithParam<OwnCase>, CoordinatorsFixture {
    // The order of these members matters: the store needs the directory's path, and the last
    // member is built from the store and the random source. They are destroyed in reverse, so the
    // directory outlives the store.
    TempDir dir;
    RecipeStore recipeStore{defaults, RecipeStore::Options{makeBuiltinRecipes(), "", dir.path()}};
    // These numbers differ between runs, so the test checks only that the id is not empty and
    // belongs to no workspace in the store.
    std::unique_ptr<RandomSource> random = makeSystemRandomSource();
    RecipeStorePadRecipes padRecipesOfStore{recipeStore, store, *random};
};

TEST_P(OwnWorkspaceTest, TakesTheDomainOfTheAddressWithoutAWwwPrefix) {
    // The first argument is the opener's domain, which is the answer when the address yields none,
    // as with an empty address or an IP address.
    const auto facts = padRecipesOfStore.ownWorkspace("opener.example", GetParam().address);
    EXPECT_EQ(facts.domainID, GetParam().domainID);
    EXPECT_FALSE(facts.workspaceID.empty());
    EXPECT_FALSE(store.workspaceGroup(facts.workspaceID));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OwnWorkspaceTest,
    testing::Values(OwnCase{"WwwDropped", "https://www.example.com/r/1", "example.com"},
                    OwnCase{"SubdomainKept", "https://mail.example.co.uk/inbox", "mail.example.co.uk"},
                    OwnCase{"EmptyAddressKeepsTheDomain", "", "opener.example"},
                    // No registrable domain would leave the pad without a domain id.
                    OwnCase{"AnIpAddressKeepsTheDomain", "http://127.0.0.1:8080/page", "opener.example"}),
    [](const testing::TestParamInfo<OwnCase>& info) { return std::string(info.param.name); });

TEST(RecipeStorePadRecipesTest, AnAddressOfADomainWithoutACachedRecipeBelongsNowhere) {
    CoordinatorsFixture fixture;
    TempDir dir;
    RecipeStore recipeStore{fixture.defaults, RecipeStore::Options{makeBuiltinRecipes(), "", dir.path()}};
    FixedNumbers random(1);
    RecipeStorePadRecipes padRecipes{recipeStore, fixture.store, random};
    EXPECT_EQ(padRecipes.workspaceOfAddress("unknown.example", "W", "https://unknown.example/a"), "");
    // Called for its effect, as the result is dropped: afterwards the domain has a cached recipe,
    // and the next question returns the workspace id passed in and not an empty one.
    recipeStore.recipeForDomain("known.example", "https://known.example/");
    EXPECT_EQ(padRecipes.workspaceOfAddress("known.example", "W", "https://known.example/a"), "W");
}

TEST(RecipeStorePadRecipesTest, NewWorkspaceIdsDrawFromTheSourceGivenAtConstruction) {
    CoordinatorsFixture fixture;
    TempDir dir;
    RecipeStore recipeStore{fixture.defaults, RecipeStore::Options{makeBuiltinRecipes(), "", dir.path()}};
    FixedNumbers random(42);
    RecipeStorePadRecipes padRecipes{recipeStore, fixture.store, random};
    // The id is the domain in capitals, an underscore and the number drawn.
    EXPECT_EQ(padRecipes.newPad("svc.example", "https://svc.example/").workspaceID, "SVC.EXAMPLE_42");
    // The id follows the address's domain, not the "svc.example" passed first.
    EXPECT_EQ(padRecipes.ownWorkspace("svc.example", "https://other.example/").workspaceID, "OTHER.EXAMPLE_42");
    // One draw for each of the two ids, so both calls used the given source and neither drew
    // twice.
    EXPECT_EQ(random.draws, 2);
}

} // namespace
