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

// Of a damaged text: what reads before the fault, where the fault is, and a value nested past the bound read as
// null with the reading going on after it.
struct PartCase {
    const char* name;
    std::string text;
    json expected; // discarded: nothing reads
    // npos: the text read to its end.
    std::size_t faultAt = std::string::npos;
};

void PrintTo(const PartCase& c, std::ostream* out) { *out << c.name; }

class ReadablePart : public testing::TestWithParam<PartCase> {};

TEST_P(ReadablePart, KeepsWhatReadsAndSaysWhereItStopped) {
    std::size_t faultAt = 0;
    const auto& c = GetParam();
    const json part = bounded_json::readablePart(c.text, &faultAt, 3);
    if (c.expected.is_discarded())
        EXPECT_TRUE(part.is_discarded()) << part;
    else
        EXPECT_EQ(part, c.expected);
    EXPECT_EQ(faultAt, c.faultAt == std::string::npos ? c.text.size() : c.faultAt);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadablePart,
    testing::Values(PartCase{"Whole", R"({"a":1})", json{{"a", 1}}},
                    PartCase{"CutInAValue", R"({"a":1,"b":tr)", json{{"a", 1}, {"b", nullptr}}, 13},
                    PartCase{"AByteThatDoesNotFit", R"([1,2#,3])", json{1, 2}, 5},
                    PartCase{"NothingReads", "#[1]", json(json::value_t::discarded), 1},
                    PartCase{"TheLevelsPastTheBoundReadAsNullAndTheRestReads",
                             R"({"a":1,"deep":)" + nestedArrays(5) + R"(,"b":[[2]]})",
                             json{{"a", 1}, {"deep", json::array({json::array({nullptr})})}, {"b", {{2}}}}},
                    PartCase{"InAnArray", "[1," + nestedArrays(3) + ",2]",
                             json::array({1, json::array({json::array({nullptr})}), 2})},
                    PartCase{"AMillionLevelsNeverClosed", "[1," + std::string(1'000'000, '['),
                             json::array({1, json::array({json::array({nullptr})})})}),
    [](const testing::TestParamInfo<PartCase>& info) { return std::string(info.param.name); });

} // namespace
