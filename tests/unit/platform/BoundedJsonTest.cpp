// The bounded JSON reader against the library's own: the same value for every document within the bound, and
// discarded for text that is no JSON and for nesting one level past the bound, of arrays and of objects alike.
#include "platform/BoundedJson.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tav;
using nlohmann::json;

namespace {

std::string nestedArrays(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string nestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "{\"k\":";
    text += "null";
    return text + std::string(depth, '}');
}

class ReadsAsTheLibraryDoes : public testing::TestWithParam<std::string> {};

TEST_P(ReadsAsTheLibraryDoes, WithinTheBound) {
    const json bounded = bounded_json::parse(GetParam());
    const json library = json::parse(GetParam(), nullptr, false);
    ASSERT_EQ(bounded.is_discarded(), library.is_discarded());
    if (!library.is_discarded()) EXPECT_EQ(bounded, library);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ReadsAsTheLibraryDoes,
    testing::Values("", "null", "true", "-12", "18446744073709551615", "1.5e3", "\"t\\u00e9xt\"", "[]", "{}",
                    R"(["p1",{"padID":"p1","padFrame":[[1,2],[3,4]],"zoom":1.0,"offloaded":null}])",
                    R"({"workspacePrefs":{"w1":{"locationOrigins":{"https://a":true}}},"workspaceGroups":[]})",
                    R"({"a":1,"a":2})", R"([1,[2,[3,{"x":[4]}]],5])", "[1,2", "{\"a\" 1}", "[1] x", "[01]", "\"\xff\"",
                    nestedArrays(bounded_json::kMaxDepth), nestedObjects(bounded_json::kMaxDepth)));

TEST(BoundedJson, RefusesOneLevelPastTheBound) {
    EXPECT_FALSE(bounded_json::parse(nestedArrays(3), 3).is_discarded());
    EXPECT_TRUE(bounded_json::parse(nestedArrays(4), 3).is_discarded());
    EXPECT_TRUE(bounded_json::parse(nestedObjects(4), 3).is_discarded());
    EXPECT_TRUE(bounded_json::parse("{\"ok\":1,\"deep\":" + nestedArrays(3) + "}", 3).is_discarded())
        << "deep inside an object that is otherwise fine";
    EXPECT_FALSE(bounded_json::parse("[[[1]],[[2]],{\"a\":[3]}]", 3).is_discarded()) << "siblings are no deeper";
}

TEST(BoundedJson, RefusesAMillionLevels) {
    EXPECT_TRUE(bounded_json::parse(nestedArrays(1'000'000)).is_discarded());
    EXPECT_TRUE(bounded_json::parse(std::string(1'000'000, '[')).is_discarded()) << "never closed";
}

} // namespace
