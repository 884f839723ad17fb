// The recipe catalogue without a network: loading, the list merge and its entry checks, lookups of unknown
// domains, "Most Used" and display names.
#include "recipes/RecipeStore.hpp"
#include "recipes/BuiltinRecipes.hpp"

#include "platform/Resources.hpp"
#include "platform/UserDefaults.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <glib.h>

using namespace tav;
using json = nlohmann::json;

namespace {

// These tests exercise the recipe catalogue in memory. Recipes reach recipeCache in three ways:
// loadRecipes brings in the built-ins and the shipped list, mergeRecipes applies list entries, and
// recipeForDomain makes a recipe for a domain that is not yet known. A new store starts with an
// empty cache, and many tests never load it, so that they can count exactly what a merge added.
// The entry and list helpers build valid list JSON, which single tests then alter in one respect.
// Display names are checked without a store, and the last test reads the catalogue through
// RecipeStoreLookup.
class RecipeStoreTest : public ::testing::Test {
  protected:
    // Builds the store without loading it; a test that needs the built-ins in the cache calls
    // loadRecipes itself. An empty path means no shipped list.
    std::unique_ptr<RecipeStore> makeStore(std::string assetPath) {
        return std::make_unique<RecipeStore>(
            defaults_, RecipeStore::Options{makeBuiltinRecipes(), std::move(assetPath), dir_.path()});
    }

    static json entry(const std::string& domainID, json extra = json::object()) {
        json e = {{"domainID", domainID},
                  {"icon", "https://" + domainID + "/i.png"},
                  {"title", "T " + domainID},
                  {"url", "https://" + domainID + "/start"},
                  {"categories", json::array({"Chat"})}};
        e.update(extra);
        return e;
    }
    // Built element by element: a braced list of one json is an array under gcc but a copy under clang.
    static json list(std::initializer_list<json> entries) {
        json array = json::array();
        for (const json& e : entries)
            array.push_back(e);
        // A braced list of pairs that each begin with a string becomes a JSON object, so the
        // result is {"recipes": [...]}.
        return {{"recipes", std::move(array)}};
    }

    MemoryUserDefaults defaults_;
    test::TempDir dir_;
};

TEST_F(RecipeStoreTest, LoadsBuiltinsThenTheShippedListWhichPassesTheChecks) {
    auto store = makeStore(resources::path("recipes.json"));
    store->loadRecipes();
    const auto builtins = store->localRecipes;
    ASSERT_GE(store->recipeCache.size(), builtins.size());
    // The cache keeps insertion order: the built-ins come first, in the order of localRecipes, and
    // the cache holds the same objects, not copies.
    auto it = store->recipeCache.begin();
    for (const auto& recipe : builtins) {
        EXPECT_EQ(it->first, *recipe->id);
        EXPECT_EQ(it->second, recipe);
        ++it;
    }
    const std::string text = test::readFile(resources::path("recipes.json"));
    const json shipped = json::parse(text);
    for (const auto& e : shipped["recipes"]) {
        const auto found = store->recipeCache.find(e["domainID"].get<std::string>());
        ASSERT_NE(found, store->recipeCache.end()) << e.dump();
        EXPECT_EQ(found->second->title, e["title"]);
        EXPECT_EQ(found->second->rURL, e["url"]);
    }
    // Three shipped entries name domains that are not built in; the others update built-ins.
    // Adding such a domain to recipes.json changes this number.
    EXPECT_EQ(store->recipeCache.size(), builtins.size() + 3);
    // Seven is also the most that mostUsedRecipes returns.
    EXPECT_EQ(store->mostUsedRecipes().size(), 7u);
}

TEST_F(RecipeStoreTest, UnusableAssetLeavesTheBuiltins) {
    // In turn: an empty file, broken JSON, a top level that is not an object, and "recipes" that
    // is not an array. Each must leave the 15 built-ins as they were.
    for (const std::string content : {"", "{ not json", "[1, 2]", R"({"recipes": {"a": 1}})"}) {
        test::writeFile(dir_.file("recipes.json"), content);
        auto store = makeStore(dir_.file("recipes.json"));
        store->loadRecipes();
        EXPECT_EQ(store->recipeCache.size(), 15u) << content;
    }
    auto store = makeStore(dir_.file("absent.json"));
    store->loadRecipes();
    EXPECT_EQ(store->recipeCache.size(), 15u);
}

TEST_F(RecipeStoreTest, NewEntryCreatesGenericRecipeWithWeightTwoUntilNamedAgain) {
    auto store = makeStore("");
    // On creation the entry's weight of 5 is passed over in favour of 2, and an empty user agent
    // becomes "Safari".
    store->mergeRecipes(list({entry("chat.example", {{"iconWeight", 5}, {"userAgent", ""}})}));
    const auto recipe = store->recipeCache.at("chat.example");
    EXPECT_TRUE(recipe->isGeneric);
    EXPECT_EQ(recipe->iconWeight, 2);
    EXPECT_EQ(recipe->prefUserAgent, "Safari");
    EXPECT_EQ(recipe->title, "T chat.example");
    EXPECT_EQ(recipe->icon, "https://chat.example/i.png");
    EXPECT_EQ(recipe->categories, std::vector<std::string>{"Chat"});
    EXPECT_FALSE(recipe->allowTransparency);
    EXPECT_EQ(recipe->funcGetInitialURL("ANY"), "https://chat.example/start");

    store->mergeRecipes(list(
        {entry("chat.example", {{"iconWeight", 5}, {"url", "https://chat.example/new"}, {"userAgent", "Chrome"}})}));
    // The pointers are equal: a second entry changes the existing recipe, so those who already
    // hold it see the change.
    EXPECT_EQ(store->recipeCache.at("chat.example"), recipe);
    EXPECT_EQ(recipe->iconWeight, 5);
    EXPECT_EQ(recipe->rURL, "https://chat.example/new");
    // A list's user agent only fills an empty one, and "Safari" was set when the recipe was
    // created.
    EXPECT_EQ(recipe->prefUserAgent, "Safari");
    // The start address stays bound to the entry that created the recipe.
    EXPECT_EQ(recipe->funcGetInitialURL(""), "https://chat.example/start");

    // Entries are applied one after another, even within one list: the first creates the recipe
    // with weight 2, the second finds it and sets 9.
    store->mergeRecipes(list({entry("two.example", {{"iconWeight", 9}}), entry("two.example", {{"iconWeight", 9}})}));
    EXPECT_EQ(store->recipeCache.at("two.example")->iconWeight, 9);
}

TEST_F(RecipeStoreTest, EntryForBuiltinUpdatesItInPlace) {
    auto store = makeStore("");
    // Not loaded yet: the built-in is found among the local recipes and enters the catalogue.
    store->mergeRecipes(list({entry("bing.com", {{"title", "Bing Search"}, {"userAgent", "Chrome"}})}));
    const auto bing = store->recipeCache.at("bing.com");
    // The indexes 6 and 7 used in this test depend on the order in which makeBuiltinRecipes
    // returns its recipes.
    EXPECT_EQ(bing, store->localRecipes[6]);
    EXPECT_EQ(bing->title, "Bing Search");
    EXPECT_EQ(bing->iconWeight, 2);
    EXPECT_EQ(bing->prefUserAgent, "Edge");
    EXPECT_EQ(bing->rURL, "https://bing.com/start");
    // The list changes rURL, but the built-in's own start address function stays in place.
    EXPECT_EQ(bing->funcGetInitialURL(""), "https://bing.com");
    EXPECT_FALSE(bing->isGeneric);

    // With its user agent blanked, the built-in takes the one from the list, unlike Bing above,
    // which keeps "Edge".
    store->localRecipes[7]->prefUserAgent = "";
    store->mergeRecipes(list({entry("trello.com", {{"userAgent", "Mobile"}})}));
    EXPECT_EQ(store->recipeCache.at("trello.com")->prefUserAgent, "Mobile");
}

struct RejectCase {
    const char* name;
    json entry;
};

class RejectedEntries : public RecipeStoreTest, public ::testing::WithParamInterface<RejectCase> {};

// The bad entry comes first, so a merge that stopped at it would lose good.example as well.
// Nothing has been loaded, so a size of 1 means the bad entry left no trace.
TEST_P(RejectedEntries, SkippedWholeWhileOthersMerge) {
    auto store = makeStore("");
    store->mergeRecipes(list({GetParam().entry, entry("good.example")}));
    ASSERT_EQ(store->recipeCache.size(), 1u);
    EXPECT_EQ(store->recipeCache.begin()->first, "good.example");
}

// An otherwise valid entry with one key missing, so that a rejection can only be due to that key.
// "favicon" is an accepted icon value although it is not an address.
json without(const char* key) {
    json e = {{"domainID", "bad.example"},
              {"icon", "favicon"},
              {"title", "t"},
              {"url", "https://bad.example/"},
              {"categories", json::array()}};
    e.erase(key);
    return e;
}
// Replaces one value and keeps the rest valid, again leaving a single reason for rejection.
json with(const char* key, json value) {
    json e = without(key);
    e[key] = std::move(value);
    return e;
}

// Besides missing keys and wrong types, the table covers addresses and icons with file: or
// javascript: schemes, and domains that are empty, are a dot, or contain slashes, backslashes or
// control characters. U+0085 shows that control characters above ASCII count too. The last two
// domains belong to the program's own index page and local files, so a list may not claim them.
INSTANTIATE_TEST_SUITE_P(
    Checks, RejectedEntries,
    ::testing::Values(
        RejectCase{"NotAnObject", json("bad.example")}, RejectCase{"Empty", json::object()},
        RejectCase{"NoDomain", without("domainID")}, RejectCase{"NoIcon", without("icon")},
        RejectCase{"NoTitle", without("title")}, RejectCase{"NoUrl", without("url")},
        RejectCase{"NoCategories", without("categories")}, RejectCase{"NumericTitle", with("title", 3)},
        RejectCase{"CategoriesNotStrings", with("categories", json::array({"a", 1}))},
        RejectCase{"CategoriesText", with("categories", "Most Used")},
        RejectCase{"FileUrl", with("url", "file:///etc/passwd")},
        RejectCase{"ScriptUrl", with("url", "javascript:alert(1)")}, RejectCase{"FileIcon", with("icon", "file:///x")},
        RejectCase{"ParentDomain", with("domainID", "../x")}, RejectCase{"SlashDomain", with("domainID", "a/b")},
        RejectCase{"BackslashDomain", with("domainID", "a\\b")}, RejectCase{"EmptyDomain", with("domainID", "")},
        RejectCase{"DotDomain", with("domainID", ".")}, RejectCase{"ControlDomain", with("domainID", "a\u0001")},
        RejectCase{"NextLineDomain", with("domainID", "a\u0085b")},
        RejectCase{"IndexPageDomain", with("domainID", "_____indexPage")},
        RejectCase{"LocalFileDomain", with("domainID", "__LOCAL__x")}),
    [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* name;
    json value;
    std::int64_t weight;
};

class IconWeights : public RecipeStoreTest, public ::testing::WithParamInterface<ValueCase> {};

// The first entry creates the recipe with weight 2 and the second supplies the value under test,
// so an expected 2 means the value was ignored.
TEST_P(IconWeights, OnlyWholeNumbersCount) {
    auto store = makeStore("");
    store->mergeRecipes(list({entry("w.example"), entry("w.example", {{"iconWeight", GetParam().value}})}));
    EXPECT_EQ(store->recipeCache.at("w.example")->iconWeight, GetParam().weight);
}

// 7.0 counts because it has no fraction, 7.5 does not. 1e30 and 18446744073709551615 (2^64 - 1) do
// not fit a signed 64-bit weight and are ignored, not clamped or wrapped.
INSTANTIATE_TEST_SUITE_P(Kinds, IconWeights,
                         ::testing::Values(ValueCase{"Integer", 7, 7}, ValueCase{"Negative", -3, -3},
                                           ValueCase{"WholeFloat", 7.0, 7}, ValueCase{"Fraction", 7.5, 2},
                                           ValueCase{"Boolean", true, 2}, ValueCase{"Text", "7", 2},
                                           ValueCase{"TooLarge", 1e30, 2},
                                           ValueCase{"UnsignedTooLarge", json(18446744073709551615ull), 2},
                                           ValueCase{"Null", nullptr, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecipeStoreTest, UserAgentLosesControlCharacters) {
    auto store = makeStore("");
    // Dropping the carriage return and line feed keeps the text on one line, so it cannot start a
    // second header. The second agent is empty once its control characters are gone and the third
    // is not text; both fall back to "Safari".
    store->mergeRecipes(
        list({entry("a.example", {{"userAgent", "Mozilla/5.0\r\nX-Evil: 1"}}),
              entry("b.example", {{"userAgent", "\u0007\n"}}), entry("c.example", {{"userAgent", 5}})}));
    EXPECT_EQ(store->recipeCache.at("a.example")->prefUserAgent, "Mozilla/5.0X-Evil: 1");
    EXPECT_EQ(store->recipeCache.at("b.example")->prefUserAgent, "Safari");
    EXPECT_EQ(store->recipeCache.at("c.example")->prefUserAgent, "Safari");
}

TEST_F(RecipeStoreTest, UnknownDomainGetsAKeptPlainRecipe) {
    auto store = makeStore("");
    const auto search = store->recipeForDomain("duckduckgo.com", "https://duckduckgo.com/?q=x");
    // Both search addresses in this test give two rules: links within the origin domain open in
    // place, links outside it open a new pad. The plain domain below has a single Default rule.
    ASSERT_EQ(search->urlRules.size(), 2u);
    EXPECT_EQ(search->urlRules[0].actionType, UrlActionType::OpenLocal);
    EXPECT_EQ(search->urlRules[0].urlCond.type, UrlConditionType::WithinOriginDomain);
    EXPECT_EQ(search->urlRules[1].actionType, UrlActionType::OpenNewPad);
    EXPECT_EQ(search->urlRules[1].urlCond.type, UrlConditionType::OutOriginDomain);
    EXPECT_EQ(search->funcGetInitialURL(""), "https://duckduckgo.com/?q=x");
    EXPECT_EQ(search->title, "Duckduckgo");
    EXPECT_TRUE(search->isGeneric);
    // The first call stored the recipe, so asking again, even without an address, returns the same
    // object.
    EXPECT_EQ(store->recipeForDomain("duckduckgo.com", ""), search);

    const auto plain = store->recipeForDomain("news.example.org", "");
    ASSERT_EQ(plain->urlRules.size(), 1u);
    EXPECT_EQ(plain->urlRules[0].actionType, UrlActionType::Default);
    EXPECT_EQ(plain->funcGetInitialURL(""), "https://news.example.org");
    EXPECT_EQ(plain->title, "Example News");
    // Recipes made for an unknown domain start with weight 0, whereas those created from a list
    // entry start with 2.
    EXPECT_EQ(plain->iconWeight, 0);
    EXPECT_EQ(plain->icon, "");

    EXPECT_EQ(store->recipeForDomain("baidu.com", "https://www.baidu.com/s?wd=x")->urlRules.size(), 2u);
}

// A favourite's name reaches its recipe whether the recipe was made before the name was given or after, so the
// service is named alike in the run that renamed it and in the next one.
TEST_F(RecipeStoreTest, ANamedDomainsRecipeCarriesTheNameMadeBeforeOrAfter) {
    auto store = makeStore("");
    // Held across the renaming, so the check below shows that the existing recipe is retitled in
    // place and not replaced.
    const auto before = store->recipeForDomain("127.0.0.1", "http://127.0.0.1:9/chat");
    store->nameDomain("127.0.0.1", "Chat");
    EXPECT_EQ(before->title, "Chat");

    // No recipe exists for this domain yet, so the store has to remember the name until
    // recipeForDomain makes one.
    store->nameDomain("127.0.0.2", "Mail");
    const auto after = store->recipeForDomain("127.0.0.2", "http://127.0.0.2:9/mail");
    EXPECT_EQ(after->title, "Mail");
    EXPECT_EQ(after->funcGetInitialURL(""), "http://127.0.0.2:9/mail") << "the name changes nothing else";

    store->nameDomain("127.0.0.2", "");
    EXPECT_EQ(store->recipeForDomain("127.0.0.2", "")->title, "Mail") << "an empty name names nothing";
}

TEST_F(RecipeStoreTest, MostUsedStopsAtSevenInCatalogueOrder) {
    auto store = makeStore("");
    json entries = json::array();
    // Ten entries qualify, m0 to m9. With the limit of seven, and the cache in merge order, the
    // result must run from m0 to m6.
    for (int i = 0; i < 10; ++i)
        entries.push_back(entry("m" + std::to_string(i) + ".example", {{"categories", {"Chat", "Most Used"}}}));
    entries.push_back(entry("x.example", {{"categories", {"most used"}}}));
    store->mergeRecipes(json{{"recipes", std::move(entries)}});
    const auto used = store->mostUsedRecipes();
    ASSERT_EQ(used.size(), 7u);
    EXPECT_EQ(*used.front()->id, "m0.example");
    EXPECT_EQ(*used.back()->id, "m6.example");
}

// The folder's path is worked out from the directory given in the options; asking for it must not
// touch the disk.
TEST_F(RecipeStoreTest, CachesFolderIsNamedButNotCreated) {
    auto store = makeStore("");
    EXPECT_EQ(store->vorbyCachesDir(), dir_.path() + "/app.tavloren.Tavloren");
    EXPECT_FALSE(g_file_test(store->vorbyCachesDir().c_str(), G_FILE_TEST_EXISTS));
}

struct NameCase {
    const char* domainID;
    const char* shown;
};

class DisplayNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNames, FromDomain) { EXPECT_EQ(displayNameForDomain(GetParam().domainID), GetParam().shown); }

// Three labels give the middle one and then the first, each capitalised: "mail.google.com" becomes
// "Google Mail". Two labels give the first. One label or four are returned unchanged. Empty labels
// are skipped, so "a..b" is just "A". Local files lose every "__LOCAL__" mark and are not split at
// dots. Capitals are Unicode title case, so "ǆ" becomes "ǅ" and not "Ǆ".
INSTANTIATE_TEST_SUITE_P(Table, DisplayNames,
                         ::testing::Values(NameCase{"__LOCAL__a__LOCAL__b.pdf", "ab.pdf"},
                                           NameCase{"mail.google.com", "Google Mail"}, NameCase{"notion.so", "Notion"},
                                           NameCase{"a.b.c.d", "a.b.c.d"}, NameCase{"localhost", "localhost"},
                                           NameCase{"a..b", "A"}, NameCase{"élan.fr", "Élan"},
                                           NameCase{"ǆemal.ba", "ǅemal"}, NameCase{"", ""}));

TEST(CustomRecipeURL, BoundAddressElseDomain) {
    EXPECT_EQ(customRecipeURL("https://a.test/x", "a.test"), "https://a.test/x");
    EXPECT_EQ(customRecipeURL("", "a.test"), "https://a.test");
}

} // namespace

#include "recipes/RecipeStoreLookup.hpp"

namespace {

TEST_F(RecipeStoreTest, StoredStateSeesTheCatalogueThroughTheLookup) {
    auto store = makeStore(resources::path("recipes.json"));
    store->loadRecipes();
    RecipeStoreLookup lookup(*store);
    const auto slack = lookup.cachedRecipe("slack.com");
    // The checks below dereference the result, so the test must stop here if Slack is missing.
    ASSERT_TRUE(slack);
    EXPECT_EQ(slack->title, "Slack");
    EXPECT_EQ(slack->initialURL, "https://slack.com/signin?");
    EXPECT_TRUE(lookup.cachedRecipe("whatsapp.com")->workspaceCookie);
    EXPECT_EQ(lookup.cachedRecipe("_____indexPage")->initialURL, "");
    // The order of these three checks matters: cachedRecipe only looks and must find nothing at
    // first, recipeForDomain then creates and keeps the recipe, and after that cachedRecipe finds
    // it.
    EXPECT_FALSE(lookup.cachedRecipe("new.example"));
    EXPECT_EQ(lookup.recipeForDomain("new.example", "")->initialURL, "https://new.example");
    EXPECT_TRUE(lookup.cachedRecipe("new.example"));
    EXPECT_EQ(lookup.mostUsedRecipes().size(), 7u);
    EXPECT_EQ(lookup.displayNameForDomain("mail.google.com"), "Google Mail");
}

} // namespace
