// Addresses handed over by other programs: which open a pad, and with what.
#include "app/SchemeURL.hpp"

#include "platform/TextBound.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct SchemeCase {
    std::vector<std::string> uris;
    std::optional<SchemeRequest> expected;
};

struct SchemeURLs : testing::TestWithParam<SchemeCase> {};

// A path that makes a "tavloren://example.test/" address `over` bytes longer than the outside text bound.
std::string longPath(std::size_t over) {
    return std::string(text_bound::kMaxBytes - std::string("tavloren://example.test/").size() + over, 'p');
}

TEST_P(SchemeURLs, Parse) { EXPECT_EQ(parseSchemeURL(GetParam().uris), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Table, SchemeURLs,
    testing::Values(
        SchemeCase{{"tavloren://example.test/x"}, SchemeRequest{"example.test", "https://example.test/x"}},
        SchemeCase{{"tavloren://www.example.test/"}, SchemeRequest{"example.test", "https://www.example.test/"}},
        SchemeCase{{"tavloren://WWW.example.test/"}, SchemeRequest{"WWW.example.test", "https://WWW.example.test/"}},
        SchemeCase{{"TAVLOREN://example.test/"}, SchemeRequest{"example.test", "https://example.test/"}},
        SchemeCase{{"tavloren://user:pw@example.test/p"}, SchemeRequest{"example.test", "https://example.test/p"}},
        SchemeCase{{"tavloren://example.test:8080/p"}, SchemeRequest{"example.test", "https://example.test:8080/p"}},
        SchemeCase{{"tavloren://example.test/a%2Fb?x=%26y#f%20g"},
                   SchemeRequest{"example.test", "https://example.test/a%2Fb?x=%26y#f%20g"}},
        SchemeCase{{"tavloren://first.test/", "tavloren://second.test/"},
                   SchemeRequest{"first.test", "https://first.test/"}},
        SchemeCase{{}, std::nullopt}, SchemeCase{{"tavloren:///path"}, std::nullopt},
        SchemeCase{{"tavloren:nohost"}, std::nullopt}, SchemeCase{{"tavloren://_____indexpage/"}, std::nullopt},
        SchemeCase{{"tavloren://h%2Fx/"}, std::nullopt}, SchemeCase{{"tavloren://www./"}, std::nullopt},
        SchemeCase{{"tavloren://-bad.test/"}, std::nullopt}, SchemeCase{{"https://example.test/"}, std::nullopt},
        SchemeCase{{"tavloren://example.test/" + longPath(0)},
                   SchemeRequest{"example.test", "https://example.test/" + longPath(0)}},
        SchemeCase{{"tavloren://example.test/" + longPath(1)}, std::nullopt}));

} // namespace
