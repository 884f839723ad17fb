// The legacy printer's readiness, as a table of document states.
#include "web/print/PadPrinter.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct ReadyCase {
    const char* name;
    bool loading;
    const char* state;
    bool ready;
};

struct PrinterReady : testing::TestWithParam<ReadyCase> {};

TEST_P(PrinterReady, OnlyACompleteDocumentThatIsNoLongerLoadingIsPrinted) {
    EXPECT_EQ(PadPrinter::readyToPrint(GetParam().loading, GetParam().state), GetParam().ready);
}

INSTANTIATE_TEST_SUITE_P(States, PrinterReady,
                         testing::Values(ReadyCase{"Complete", false, "complete", true},
                                         ReadyCase{"StillLoading", true, "complete", false},
                                         ReadyCase{"Interactive", false, "interactive", false},
                                         ReadyCase{"Unknown", false, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
