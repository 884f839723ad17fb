// The origins granted notification permission up front, from the pads' addresses: a table of single
// addresses, then duplicates and order across a list.
#include "web/notifications/NotificationPermissions.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct OriginCase {
    const char* name;
    std::string address;
    std::vector<std::string> origins;
};

void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.name; }

class NotificationOriginOf : public testing::TestWithParam<OriginCase> {};

TEST_P(NotificationOriginOf, Address) { EXPECT_EQ(notificationOrigins({GetParam().address}), GetParam().origins); }

INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationOriginOf,
    testing::Values(
        OriginCase{"HttpsPathAndQueryDropped", "https://app.example.com/inbox?x=1#top", {"https://app.example.com"}},
        OriginCase{"HttpWithPortKept", "http://127.0.0.1:8080/", {"http://127.0.0.1:8080"}},
        OriginCase{"HttpsWithPortKept", "https://mail.example.org:8443/a", {"https://mail.example.org:8443"}},
        OriginCase{"DefaultHttpsPortLeftOut", "https://example.com:443/", {"https://example.com"}},
        OriginCase{"DefaultHttpPortLeftOut", "http://example.com:80", {"http://example.com"}},
        OriginCase{"SchemeAndHostLowered", "HTTPS://App.Example.COM/Path", {"https://app.example.com"}},
        OriginCase{"UserInfoDropped", "https://me:secret@example.com/", {"https://example.com"}},
        OriginCase{"InternationalHostInAsciiForm", "https://B\u00fccher.example/", {"https://xn--bcher-kva.example"}},
        OriginCase{"IPv6HostBracketed", "http://[::1]:9000/x", {"http://[::1]:9000"}},
        OriginCase{"FileSkipped", "file:///home/me/index.html", {}}, OriginCase{"AboutSkipped", "about:blank", {}},
        OriginCase{"DataSkipped", "data:text/html,<p>hi</p>", {}},
        OriginCase{"OwnSchemeSkipped", "tavloren://open?pad=1", {}}, OriginCase{"FtpSkipped", "ftp://example.com/", {}},
        OriginCase{"EmptySkipped", "", {}}, OriginCase{"NoSchemeSkipped", "example.com/inbox", {}},
        OriginCase{"NoHostSkipped", "https:///inbox", {}},
        OriginCase{"BadPortSkipped", "https://example.com:99999/", {}},
        OriginCase{"SpaceInHostSkipped", "https://exa mple.com/", {}}),
    [](const testing::TestParamInfo<OriginCase>& info) { return std::string(info.param.name); });

TEST(NotificationOrigins, DuplicatesFoldedInFirstSeenOrder) {
    EXPECT_EQ(notificationOrigins({"https://b.example/1", "about:blank", "http://a.example:81/", "https://b.example/2",
                                   "HTTPS://B.EXAMPLE:443/3", "not an address", "http://a.example:81/x"}),
              (std::vector<std::string>{"https://b.example", "http://a.example:81"}));
}

} // namespace
