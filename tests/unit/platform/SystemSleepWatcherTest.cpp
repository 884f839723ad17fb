// What counts as a wake among the login manager's PrepareForSleep signals, checked on their parameters.
#include "platform/SystemSleepWatcher.hpp"

#include <glib.h>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// One row: the signal's parameters as text and whether they must count as a wake. The text is
// parsed inside the test, so the table holds no GVariant.
struct WakeCase {
    const char* name;
    const char* parameters; // GVariant text; null for none
    bool wake;
};

class SleepSignal : public testing::TestWithParam<WakeCase> {};

TEST_P(SleepSignal, OnlyTheEndOfSleepIsAWake) {
    GVariant* parameters =
        GetParam().parameters ? g_variant_parse(nullptr, GetParam().parameters, nullptr, nullptr, nullptr) : nullptr;
    // A null from a row that has text means the text did not parse. Stopping here keeps a mistyped
    // row from passing as "not a wake".
    if (GetParam().parameters) {
        ASSERT_NE(parameters, nullptr);
    }
    if (parameters) g_variant_ref_sink(parameters);
    EXPECT_EQ(SystemSleepWatcher::isWake(parameters), GetParam().wake);
    if (parameters) g_variant_unref(parameters);
}

// One boolean, false, is the single shape expected to count. "(uint32 0,)" is a zero of another
// type.
INSTANTIATE_TEST_SUITE_P(Table, SleepSignal,
                         testing::Values(WakeCase{"Woke", "(false,)", true}, WakeCase{"GoingToSleep", "(true,)", false},
                                         WakeCase{"WrongType", "(uint32 0,)", false},
                                         WakeCase{"ExtraArgument", "(false, true)", false},
                                         WakeCase{"None", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
