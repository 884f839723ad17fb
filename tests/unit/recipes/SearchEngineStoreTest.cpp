// The fixed search-engine table and its strict JSON form.
#include "recipes/SearchEngineStore.hpp"

#include <gtest/gtest.h>

using namespace tav;
using json = nlohmann::json;

TEST(SearchEngineStore, FourEnginesInMenuOrder) {
    std::vector<std::string> ids;
    // The ids are gathered in iteration order, so the comparison below also pins the order: a
    // table sorted by key would put baidu first and fail.
    for (const auto& [id, info] : SearchEngineStore::engines()) {
        ids.push_back(id);
        EXPECT_EQ(info.id, id);
        EXPECT_TRUE(info.queryURL.starts_with("https://"));
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(ids, (std::vector<std::string>{"google", "bing", "duckduckgo", "baidu"}));
    EXPECT_EQ(SearchEngineStore::engines().at("baidu").name, "百度");
    EXPECT_EQ(SearchEngineStore::engines().at("google").queryURL, "https://www.google.com/search?client=safari&q=");
}

TEST(SearchEngineStore, SearchPages) {
    EXPECT_TRUE(SearchEngineStore::isSearchPage("https://www.baidu.com/s?wd=x"));
    EXPECT_TRUE(SearchEngineStore::isSearchPage("https://www.bing.com/search?q=a+b"));
    // The Google entry's address carries client=safari before q, so the same path without that
    // part does not count.
    EXPECT_FALSE(SearchEngineStore::isSearchPage("https://www.google.com/search?q=x"));
    EXPECT_FALSE(SearchEngineStore::isSearchPage(""));
}

TEST(SearchEngineInfo, JsonRoundTripAndStrictKeys) {
    const auto& google = SearchEngineStore::engines().at("google");
    EXPECT_EQ(SearchEngineInfo::fromJSON(google.toJSON()), google);
    // Each key is first dropped, then given a number; either one rejects the whole record instead
    // of filling in a default.
    for (const char* key : {"id", "name", "icon", "queryURL"}) {
        json missing = google.toJSON();
        missing.erase(key);
        EXPECT_EQ(SearchEngineInfo::fromJSON(missing), std::nullopt) << key;
        json wrongType = google.toJSON();
        wrongType[key] = 1;
        EXPECT_EQ(SearchEngineInfo::fromJSON(wrongType), std::nullopt) << key;
    }
    EXPECT_EQ(SearchEngineInfo::fromJSON(json::array()), std::nullopt);
}
