// Registrable-domain answers over the real built-in public suffix list, as tables of address pairs.
#include "recipes/URLHelper.hpp"

#include "recipes/UrlConditionEvaluator.hpp"

#include <gtest/gtest.h>

using tav::URLHelper;

namespace {

// One pair of addresses and the answer expected for it. The name becomes part of the test's name,
// so it must be unique in the table and hold only letters, digits and underscores.
struct SameDomainCase {
    const char* name;
    const char* first;
    const char* second;
    bool same;
};

class SameRegistrableDomain : public testing::TestWithParam<SameDomainCase> {};

TEST_P(SameRegistrableDomain, Answers) {
    const auto& c = GetParam();
    EXPECT_EQ(URLHelper::sameRegistrableDomain(c.first, c.second), c.same);
    // The same pair is asked again the other way round, so a rule that only checks whether one
    // host ends with the other cannot pass by luck of the order.
    EXPECT_EQ(URLHelper::sameRegistrableDomain(c.second, c.first), c.same) << "order must not matter";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameRegistrableDomain,
    testing::Values(SameDomainCase{"Subdomains", "https://a.example.com/x", "https://b.c.example.com", true},
                    SameDomainCase{"WwwAndBare", "https://www.example.com", "http://example.com:8080/", true},
                    SameDomainCase{"UnderTwoLabelSuffix", "https://a.example.co.uk/x", "https://b.example.co.uk", true},
                    SameDomainCase{"SameSubdomainDifferentRoot", "https://a.foo.com", "https://a.bar.com", false},
                    SameDomainCase{"SiblingsUnderPrivateSuffix", "https://alice.github.io", "https://bob.github.io",
                                   false},
                    SameDomainCase{"SiblingsUnderCoUk", "https://one.co.uk", "https://two.co.uk", false},
                    SameDomainCase{"UpperCaseHost", "https://MAIL.Example.COM", "https://example.com", true},
                    SameDomainCase{"TrailingDot", "https://example.com./", "https://example.com", true},
                    SameDomainCase{"LocalhostPortsBothRootless", "http://localhost:1", "http://localhost:2", true},
                    SameDomainCase{"RootlessAgainstRooted", "http://localhost", "https://example.com", false},
                    SameDomainCase{"TwoIPv4BothRootless", "https://192.168.0.1", "https://10.0.0.1", true},
                    SameDomainCase{"LoopbackIsNotUnderZeroOne", "http://127.0.0.1", "https://0.1", false},
                    SameDomainCase{"IPv6AgainstDomain", "http://[::1]:8/", "https://example.com", false},
                    SameDomainCase{"FileAddress", "file:///x/a", "file:///x/a", false},
                    SameDomainCase{"AboutBlank", "about:blank", "https://example.com", false},
                    SameDomainCase{"RelativeText", "/path/only", "https://example.com", false},
                    SameDomainCase{"Empty", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct HostCase {
    const char* name;
    const char* address;
    // Empty when the address has no registrable domain to answer with.
    const char* host;
};

class HostWithoutWWW : public testing::TestWithParam<HostCase> {};

TEST_P(HostWithoutWWW, Gives) { EXPECT_EQ(URLHelper::hostWithoutWWW(GetParam().address), GetParam().host); }

INSTANTIATE_TEST_SUITE_P(
    Cases, HostWithoutWWW,
    testing::Values(HostCase{"WwwDroppedAndLowerCased", "https://WWW.Example.COM", "example.com"},
                    HostCase{"SubdomainKept", "https://mail.google.com/x", "mail.google.com"},
                    HostCase{"OnlyExactWww", "https://www2.google.com", "www2.google.com"},
                    HostCase{"DeepWwwKept", "https://www.mail.example.com", "www.mail.example.com"},
                    HostCase{"BareRoot", "https://example.com/a?b", "example.com"},
                    HostCase{"PrivateSuffix", "https://x.github.io", "x.github.io"},
                    HostCase{"WwwUnderCoUk", "https://www.shop.co.uk/", "shop.co.uk"},
                    HostCase{"PublicSuffixAlone", "https://co.uk", ""},
                    HostCase{"Localhost", "http://localhost:8080", ""}, HostCase{"IPv4", "http://127.0.0.1/", ""},
                    HostCase{"NotAnAddress", "not a url", ""}, HostCase{"FileAddress", "file:///etc/hosts", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The rule evaluator's origin-domain kinds answer from the helper.
bool holds(tav::UrlConditionType type, const std::string& address, const std::string& page) {
    // Op and value keep their defaults; the two origin kinds need only the address and the page.
    tav::UrlCondition condition;
    condition.type = type;
    return tav::evaluateUrlCondition(address, condition, page);
}

TEST(OriginDomainRules, FollowTheRegistrableDomain) {
    using enum tav::UrlConditionType;
    // The same pair is put to both kinds, which must give opposite answers: both hosts have the
    // root example.co.uk.
    EXPECT_TRUE(holds(WithinOriginDomain, "https://b.example.co.uk/x", "https://a.example.co.uk/"));
    EXPECT_FALSE(holds(OutOriginDomain, "https://b.example.co.uk/x", "https://a.example.co.uk/"));
    EXPECT_FALSE(holds(WithinOriginDomain, "https://other.co.uk/", "https://a.example.co.uk/"));
    // Both hosts end in github.io, yet as that is a public suffix the link leads out.
    EXPECT_TRUE(holds(OutOriginDomain, "https://bob.github.io/", "https://alice.github.io/"));
}

} // namespace
