// The engines offered per locale name: the region read from the name decides whether the Chinese engine shows.
#include "recipes/AvailableSearchEngines.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// One locale name and what must follow from it. region is nullopt when the name carries no region,
// which differs from an empty string, and engineIDs is the full list in the order offered.
struct RegionCase {
    const char* name;
    std::string localeName;
    std::optional<std::string> region;
    std::vector<std::string> engineIDs;
};

class AvailableSearchEngines : public testing::TestWithParam<RegionCase> {};

// The region parsed here, not the expected one from the row, goes on to availableSearchEngines, so
// each row checks both steps as a chain.
TEST_P(AvailableSearchEngines, FollowTheLocalesRegion) {
    const auto& c = GetParam();
    const auto region = regionCodeFromLocaleName(c.localeName);
    EXPECT_EQ(region, c.region);
    std::vector<std::string> ids;
    for (const auto& engine : availableSearchEngines(region))
        ids.push_back(engine.id);
    // Vector equality covers order and length, so a moved, missing or additional engine fails.
    EXPECT_EQ(ids, c.engineIDs);
}

const std::vector<std::string> withoutBaidu{"google", "bing", "duckduckgo"};
const std::vector<std::string> all{"google", "bing", "duckduckgo", "baidu"};

// Both "." and "@" end the region: "zh_CN@pinyin" gives "CN". Case is kept and matters, as "zh_cn"
// gives "cn" and no Chinese engine. "zh_.UTF-8" has an underscore but nothing before the dot,
// which counts as no region.
INSTANTIATE_TEST_SUITE_P(Locales, AvailableSearchEngines,
                         testing::Values(RegionCase{"ChinaWithCodeset", "zh_CN.UTF-8", "CN", all},
                                         RegionCase{"ChinaWithModifier", "zh_CN@pinyin", "CN", all},
                                         RegionCase{"Taiwan", "zh_TW.UTF-8", "TW", withoutBaidu},
                                         RegionCase{"UnitedStates", "en_US", "US", withoutBaidu},
                                         RegionCase{"LowerCaseIsAnotherRegion", "zh_cn", "cn", withoutBaidu},
                                         RegionCase{"PlainC", "C", std::nullopt, withoutBaidu},
                                         RegionCase{"Posix", "POSIX", std::nullopt, withoutBaidu},
                                         RegionCase{"CWithCodeset", "C.UTF-8", std::nullopt, withoutBaidu},
                                         RegionCase{"Empty", "", std::nullopt, withoutBaidu},
                                         RegionCase{"EmptyTerritory", "zh_.UTF-8", std::nullopt, withoutBaidu}),
                         [](const testing::TestParamInfo<RegionCase>& info) { return info.param.name; });

} // namespace
