// Addresses handed over by other programs: which open a pad, and with what; and what the launch that handed a
// refused one over is told.
#include "app/SchemeURL.hpp"

#include "platform/TextBound.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <glib.h>

using namespace tav;

namespace {

// Addresses handed over from outside go through parseSchemeURL, which gives either a request to
// open or a reason for refusing. A table checks both parts of the answer. Further tests check that
// the log line for a refused address holds no raw control characters and is valid UTF-8, and that
// command-line arguments that are not UTF-8 are dropped before forwarding.
struct SchemeCase {
    std::vector<std::string> uris;
    std::optional<SchemeRequest> expected;
    // Why none opens, when none does.
    std::string refusal = "";
};

struct SchemeURLs : testing::TestWithParam<SchemeCase> {};

// A path that makes a "tavloren://example.test/" address `over` bytes longer than the outside text bound.
std::string longPath(std::size_t over) {
    // The fixed part is 24 bytes long, so the path gets the bound minus 24 plus `over`. With 0 the
    // whole address is exactly at the bound and is accepted; with 1 it is refused.
    return std::string(text_bound::kMaxBytes - std::string("tavloren://example.test/").size() + over, 'p');
}

TEST_P(SchemeURLs, Parse) {
    const auto answer = parseSchemeURL(GetParam().uris);
    EXPECT_EQ(answer.request, GetParam().expected);
    // Compared for accepted addresses too, where the default empty text means that no reason may
    // be given.
    EXPECT_EQ(answer.refusal, GetParam().refusal);
}

constexpr const char* kNoHostName = "its host is not a plain host name";
constexpr const char* kNotOurs = "it is not a tavloren:// address";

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
        SchemeCase{{}, std::nullopt, "no address was given"},
        SchemeCase{{"tavloren:///path"}, std::nullopt, kNoHostName},
        SchemeCase{{"tavloren:nohost"}, std::nullopt, kNoHostName},
        SchemeCase{{"tavloren://_____indexpage/"}, std::nullopt, kNoHostName},
        SchemeCase{{"tavloren://h%2Fx/"}, std::nullopt, kNoHostName},
        SchemeCase{{"tavloren://www./"}, std::nullopt, kNoHostName},
        SchemeCase{{"tavloren://-bad.test/"}, std::nullopt, kNoHostName},
        SchemeCase{{"https://example.test/"}, std::nullopt, kNotOurs},
        SchemeCase{{"javascript:alert(1)"}, std::nullopt, kNotOurs},
        SchemeCase{{"file:///etc/passwd"}, std::nullopt, kNotOurs},
        // Only the first counts, refused or not.
        SchemeCase{{"javascript:alert(1)", "tavloren://second.test/"}, std::nullopt, kNotOurs},
        SchemeCase{{"tavloren://example.test/a\tb"}, std::nullopt, "it holds spaces or control characters"},
        SchemeCase{{"tavloren://example.test/" + longPath(0)},
                   SchemeRequest{"example.test", "https://example.test/" + longPath(0)}},
        SchemeCase{{"tavloren://example.test/" + longPath(1)}, std::nullopt, "it is longer than 65536 bytes"}));

// An address from outside reaches the log on one line, whatever it holds.
class IgnoredAddressLogLine : public testing::TestWithParam<std::string> {};

TEST_P(IgnoredAddressLogLine, HoldsNoRawControlCharacter) {
    // The capture must exist before the parse, or the line would be written without being caught.
    test::LogCapture log;
    EXPECT_FALSE(parseSchemeURL({GetParam()}).request);
    bool found = false;
    for (const auto& line : log.lines()) {
        // rfind from position 0 can match only at the start, so this tests for the prefix and
        // passes over other log lines.
        if (line.rfind("Ignored address: ", 0) != 0) continue;
        found = true;
        for (char c : line)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << "in " << line;
        // Control characters are not the only risk: the address with the bytes 0xff 0xfe would
        // fail here if they were logged raw.
        EXPECT_TRUE(g_utf8_validate(line.c_str(), -1, nullptr));
    }
    // Without this the test would pass when no line was logged at all, since the checks above
    // would not run.
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Addresses, IgnoredAddressLogLine,
                         testing::Values("tavloren://example.test/a\nFAKE: entry", "tavloren://a%0Ab.test/",
                                         "tavloren://exa mple.test/", "tavloren://ex\tample.test/\r",
                                         "https://example.test/\x1b[31m", "tavloren://\xff\xfe/",
                                         "tavloren://example.test/\x7f"));

TEST(SchemeURLs, AnAddressWithAControlCharacterOpensNothing) {
    EXPECT_FALSE(parseSchemeURL({"tavloren://example.test/a\nb"}).request);
    EXPECT_FALSE(parseSchemeURL({"tavloren://example.test/a\x01"}).request);
}

TEST(CommandLine, ArgumentsThatAreNotUtf8AreLeftOutWithALogLine) {
    test::LogCapture log;
    // Writable arrays, because argv holds char* and a string literal cannot be passed as one.
    char name[] = "tavloren", good[] = "tavloren://example.test/", bad[] = "tavloren://\xff.test/",
         opt[] = "--display=:0";
    char* argv[] = {name, good, bad, opt};
    const auto kept = argumentsFitForForwarding(4, argv);
    // Comparing char* compares pointers, so the kept entries must be the original arguments in
    // their order, not copies. The option stays, and a null pointer ends the list, as is usual for
    // argv.
    EXPECT_EQ(kept, (std::vector<char*>{name, good, opt, nullptr}));
    // The byte 0xff appears as %FF, so the dropped argument can still be recognised in the log.
    EXPECT_TRUE(log.contains("Ignored address: tavloren://%FF.test/"));
}

} // namespace
