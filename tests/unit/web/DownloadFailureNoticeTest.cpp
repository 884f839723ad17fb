// What a failed download tells, with a notifier that records: the notice's words and the address as logged.
#include "web/downloads/DownloadFailureNotice.hpp"
#include "support/LogCapture.hpp"
#include "support/RecordingNotifier.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Checks how a failed download is reported, from three sides: which part of an address may be
// logged, when a transfer counts as cut short, and what one failure shows and logs. The first two
// are static functions run over tables of cases. The last runs the whole path through tell, with a
// capturing log and a recording notifier in place of the real ones.
struct AddressCase {
    const char* name;
    std::string address;
    std::string logged;
};

// GoogleTest finds this by the type's namespace and prints the name for a failing case instead of
// the whole struct.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class DownloadAddressForLog : public testing::TestWithParam<AddressCase> {};

TEST_P(DownloadAddressForLog, Address) {
    EXPECT_EQ(DownloadFailureNotice::addressForLog(GetParam().address), GetParam().logged);
}

// Query, fragment and user information are cut, while the port stays. A data address keeps its
// part up to the comma, and an ellipsis marks the content that was left out. These cases carry no
// name generator, so their names appear through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadAddressForLog,
    testing::Values(AddressCase{"QueryLeftOut", "https://files.example/a/report.pdf?token=abc",
                                "https://files.example/a/report.pdf"},
                    AddressCase{"FragmentLeftOut", "https://files.example/r.pdf#page=2", "https://files.example/r.pdf"},
                    AddressCase{"UserInformationLeftOut", "https://me:pw@files.example/r.pdf",
                                "https://files.example/r.pdf"},
                    AddressCase{"PortKept", "http://127.0.0.1:8080/r?x=1", "http://127.0.0.1:8080/r"},
                    AddressCase{"DataContentLeftOut", "data:text/plain;base64,c2VjcmV0", "data:text/plain;base64,…"},
                    AddressCase{"BlobKept", "blob:https://app.example/6a1f", "blob:https://app.example/6a1f"}));

struct LengthCase {
    const char* name;
    std::uint64_t announced; // 0: none
    std::uint64_t received;
    // The underscore avoids the keyword short.
    bool short_;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class DownloadEndedEarly : public testing::TestWithParam<LengthCase> {};

// The reason must hold both numbers, received first: a download cut after 4096 bytes contains
// "4096 / 262144". When it is expected but absent, or the reverse, the ASSERT ends the case before
// the text is looked at.
TEST_P(DownloadEndedEarly, OnlyFewerBytesThanAnnouncedFail) {
    const auto reason = DownloadFailureNotice::endedEarly(GetParam().announced, GetParam().received);
    ASSERT_EQ(reason.has_value(), GetParam().short_);
    if (reason) {
        EXPECT_NE(reason->find(std::to_string(GetParam().received) + " / " + std::to_string(GetParam().announced)),
                  std::string::npos)
            << *reason;
    }
}

// An announced length of 0 means unknown, so 4096 received bytes are no failure then. One missing
// byte is enough for one when a length was announced.
INSTANTIATE_TEST_SUITE_P(Lengths, DownloadEndedEarly,
                         testing::Values(LengthCase{"NoneAnnounced", 0, 4096, false},
                                         LengthCase{"EmptyAsAnnounced", 0, 0, false},
                                         LengthCase{"AllThatWasAnnounced", 262144, 262144, false},
                                         LengthCase{"CutShort", 262144, 4096, true},
                                         LengthCase{"NothingOfIt", 262144, 0, true},
                                         LengthCase{"OneByteShort", 262144, 262143, true}),
                         [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// The notice shows the file name alone, taken from the end of the path, while the log line holds
// the full path for finding the file.
TEST(DownloadFailureNotice, TellsOnceWithTheFileNameAndReasonAndLogsWithoutTheQuery) {
    test::LogCapture log;
    test::RecordingNotifier notifier;
    DownloadFailureNotice notice(notifier);
    notice.tell("https://files.example/report.pdf?token=abc", "/home/u/Downloads/report.pdf",
                "No space left on device");

    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].title, "Download failed");
    EXPECT_EQ(notifier.shown[0].body, "This file was not saved:\nreport.pdf\n(No space left on device)");
    EXPECT_TRUE(notifier.shown[0].group.empty()) << "each failure stands alone";
    EXPECT_TRUE(log.contains("download of https://files.example/report.pdf to /home/u/Downloads/report.pdf failed: "
                             "No space left on device"));
    // Searching for the parameter's name covers the whole captured log, so the query may not slip
    // in through another line either.
    EXPECT_FALSE(log.contains("token"));
}

} // namespace
