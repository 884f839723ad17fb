/*
 * Declares an error value that can carry its own cause. SystemError pairs a domain and a code with
 * a map whose values may point to another SystemError, so causes form a chain. StoreError holds
 * one or none and derives its texts from it on each call, so a replaced error shows at once.
 */
#pragma once
// The store's error type: a system error (domain, code, user info) wrapped with the program's codes.
// The only errors raised stop the program: the application-support folder cannot be prepared.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tav {

// Declared ahead because the map's value type points to SystemError, which in turn contains the
// map; the shared pointer makes that cycle possible.
struct SystemError;
using UserInfoValue = std::variant<std::int64_t, std::string, std::shared_ptr<const SystemError>>;
using UserInfo = std::map<std::string, UserInfoValue>;

namespace error_keys {
// These strings are the map keys themselves and show up in userInfoText, so changing one changes
// the logged text.
inline constexpr const char* kLocalizedDescription = "NSLocalizedDescription";
inline constexpr const char* kLocalizedFailureReason = "NSLocalizedFailureReason";
inline constexpr const char* kLocalizedRecoverySuggestion = "NSLocalizedRecoverySuggestion";
inline constexpr const char* kLocalizedRecoveryOptions = "NSLocalizedRecoveryOptions";
inline constexpr const char* kUnderlyingError = "NSUnderlyingError";
inline constexpr const char* kFilePath = "NSFilePath";
inline constexpr const char* kURL = "NSURL";
inline constexpr const char* kFilePathLine = "NSFilePathLineKey";
inline constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";
} // namespace error_keys

// A description can be had in every case; failure reason and recovery suggestion only when stored
// as text.
struct SystemError {
    std::string domain;
    std::int64_t code = 0;
    UserInfo userInfo;

    std::string localizedDescription() const;
    std::optional<std::string> localizedFailureReason() const;
    std::optional<std::string> localizedRecoverySuggestion() const;
    std::string userInfoText() const;

    // An underlying error built from errno (POSIX domain).
    static std::shared_ptr<const SystemError> fromErrno(int number, const std::string& path);
};

class StoreError {
  public:
    // Values must stay without gaps from 101 to 111, since errorCode checks just the two ends
    // before casting.
    enum class ErrorCode : int {
        CDServerConnectionFailed = 101,
        CDUnpackingJSONFailed = 102,
        CDProcessingDataFailed = 103,
        CDFetchRequestFailed = 104,
        CDApplicationDirectoryMissing = 105,
        CDAddPersistentStoreWithType = 106,
        CDCreatePrivateQueueContext = 107,
        LocMgrNoPlaceMarksFound = 108,
        LocMgrNoLocationsDetected = 109,
        LocMgrAuthorizationFailed = 110,
        LocMgrDidFailWithError = 111,
    };
    static std::optional<ErrorCode> errorCode(int rawValue);

    // Fields left unset, or a null underlying error, add nothing to the user info.
    struct Texts {
        std::optional<std::string> description;
        std::optional<std::string> failureReason;
        std::optional<std::string> recoverySuggestion;
        std::optional<std::string> filePath;
        std::optional<std::string> sourceLine;
        std::optional<std::string> url;
        std::shared_ptr<const SystemError> underlying;
    };

    StoreError() = default;
    // The code is a plain integer and is not checked against ErrorCode.
    StoreError(std::int64_t code, Texts texts);
    static StoreError fromError(std::optional<SystemError> error);

    // The reference shows a later setError as well; copy the value to keep the earlier error.
    const std::optional<SystemError>& error() const { return error_; }
    void setError(std::optional<SystemError> error) { error_ = std::move(error); }

    std::string localizedDescription() const;
    std::string localizedFailureReason() const;
    std::optional<UserInfo> errorUserInfo() const;
    std::string debugDescription() const;
    std::string userMessage() const;
    // Ends in abort, so callers need no path after it.
    [[noreturn]] void fatal() const;

  private:
    std::optional<SystemError> error_;
};

} // namespace tav
