// Addresses as log lines show them, over a table of addresses that carry secrets in each place they can.
#include "platform/Log.hpp"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* name;
    const char* address;
    const char* logged;
};

class LoggedAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(LoggedAddress, KeepsOnlySchemeHostPortAndPath) {
    EXPECT_EQ(tav::log::address(GetParam().address), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Log, LoggedAddress,
    testing::Values(
        AddressCase{"Query", "https://mail.example/inbox?token=s3cret&x=1", "https://mail.example/inbox"},
        AddressCase{"Fragment", "https://app.example/#access_token=s3cret", "https://app.example/"},
        AddressCase{"UserInfo", "https://me:s3cret@host.example:8443/a", "https://host.example:8443/a"},
        AddressCase{"Plain", "tavloren://chat.example/room", "tavloren://chat.example/room"},
        AddressCase{"NotAnAddress", "no scheme?token=s3cret", "no%20scheme"},
        // One line per entry, whatever the address holds.
        AddressCase{"LineBreakInPath", "tavloren://a.example/x\nFAKE entry", "tavloren://a.example/x%0AFAKE%20entry"},
        AddressCase{"LineBreakDecodedFromTheHost", "tavloren://a%0Ab.example/", "tavloren://a%0Ab.example/"},
        AddressCase{"EscapeSequence", "https://a.example/\x1b[31m", "https://a.example/%1B[31m"},
        AddressCase{"NotUtf8", "tavloren://\xff.example/", "tavloren://%FF.example/"}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

} // namespace
