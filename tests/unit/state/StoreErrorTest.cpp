// The store's error type: its texts, user info and codes.
#include "state/StoreError.hpp"

#include <gtest/gtest.h>

using tav::StoreError;

// With no error held, each accessor falls back to an empty value, and `userMessage` uses a shorter
// one-line text that has no code to show.
TEST(StoreError, WithoutAnErrorEverythingIsEmpty) {
    StoreError empty = StoreError::fromError(std::nullopt);
    EXPECT_EQ(empty.debugDescription(), "[]");
    EXPECT_EQ(empty.localizedDescription(), "");
    EXPECT_EQ(empty.localizedFailureReason(), "");
    EXPECT_FALSE(empty.errorUserInfo());
    EXPECT_EQ(empty.userMessage(), "Error: Please contact us claiming this error.");
}

TEST(StoreError, CarriesOnlyTheGivenParts) {
    StoreError error(103, {.description = std::string("Bad data."), .url = std::string("https://x.test/")});
    ASSERT_TRUE(error.error());
    EXPECT_EQ(error.error()->domain, "app.tavloren.Tavloren");
    // Only the description and the URL were given, so user info has two entries; a part left out
    // gets no key, not an empty one.
    EXPECT_EQ(error.error()->userInfo.size(), 2u);
    EXPECT_EQ(error.localizedFailureReason(), "");
    // The two parts left out still show as empty parentheses, so the layout stays the same
    // whichever parts are present.
    EXPECT_EQ(error.debugDescription(),
              "[103;Bad data.;();();{NSLocalizedDescription=\"Bad data.\", NSURL=\"https://x.test/\"};]");
    EXPECT_EQ(error.userMessage(), "Error: code=103. Bad data.\nPlease contact us claiming this error.");
}

TEST(StoreError, UserInfoForCallers) {
    StoreError error(105, {.description = std::string("D"),
                           .failureReason = std::string("R"),
                           .recoverySuggestion = std::string("S"),
                           .filePath = std::string("/p")});
    auto info = error.errorUserInfo();
    ASSERT_TRUE(info);
    // Besides the given texts, the caller's map gets the code as a 64-bit integer and the domain
    // as a string, so each value must be read with its matching type.
    EXPECT_EQ(std::get<std::int64_t>(info->at("code")), 105);
    EXPECT_EQ(std::get<std::string>(info->at("NSLocalizedDescription")), "D");
    EXPECT_EQ(std::get<std::string>(info->at("NSLocalizedFailureReason")), "R");
    EXPECT_EQ(std::get<std::string>(info->at("NSLocalizedRecoverySuggestion")), "S");
    EXPECT_EQ(std::get<std::string>(info->at("NSCocoaErrorDomain")), "app.tavloren.Tavloren");
    // The file path was given above but is not passed on to callers.
    EXPECT_FALSE(info->count("NSFilePath"));
}

TEST(StoreError, CodesCoverOneHundredOneToOneHundredEleven) {
    EXPECT_EQ(StoreError::errorCode(101), StoreError::ErrorCode::CDServerConnectionFailed);
    EXPECT_EQ(StoreError::errorCode(111), StoreError::ErrorCode::LocMgrDidFailWithError);
    // 100 and 112 are the nearest values outside the range, and both give no code.
    EXPECT_FALSE(StoreError::errorCode(100));
    EXPECT_FALSE(StoreError::errorCode(112));
}
