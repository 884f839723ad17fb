/*
 * Builds errors and puts them into words. A SystemError draws its texts from its userInfo map,
 * with a generated description when none is stored. StoreError wraps at most one of them, and its
 * methods also answer when there is none. Printing a map recurses into nested errors, so one debug
 * line carries the whole chain of causes, and fatal logs that line before it aborts.
 */
#include "state/StoreError.hpp"

#include "platform/Log.hpp"

#include <cstdlib>
#include <cstring>

namespace tav {
namespace {

// Answers nothing both for a missing key and for a value that is not text, so callers need only
// one fallback.
std::optional<std::string> textEntry(const UserInfo& info, const char* key) {
    auto it = info.find(key);
    if (it == info.end()) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
}

// Tries the variant's kinds in turn: 5 prints as 5, text a as "a", an empty pointer as nil. A
// nested error prints its own map, which comes back here for each value. The last std::get throws
// if a further kind is added to the variant without a branch.
std::string valueText(const UserInfoValue& value) {
    if (auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (auto* text = std::get_if<std::string>(&value)) return "\"" + *text + "\"";
    const auto& nested = std::get<std::shared_ptr<const SystemError>>(value);
    if (!nested) return "nil";
    return "Error Domain=" + nested->domain + " Code=" + std::to_string(nested->code) + " \"" +
           nested->localizedDescription() + "\" UserInfo=" + nested->userInfoText();
}

} // namespace

std::string SystemError::localizedDescription() const {
    // Without a stored text, domain D and code 5 give "The operation couldn't be completed. (D
    // error 5.)".
    if (auto text = textEntry(userInfo, error_keys::kLocalizedDescription)) return *text;
    return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

std::optional<std::string> SystemError::localizedFailureReason() const {
    return textEntry(userInfo, error_keys::kLocalizedFailureReason);
}

std::optional<std::string> SystemError::localizedRecoverySuggestion() const {
    return textEntry(userInfo, error_keys::kLocalizedRecoverySuggestion);
}

// Entries come out sorted by key, as the map holds them: a=1 and b="x" give {a=1, b="x"}, and an
// empty map gives {}.
std::string SystemError::userInfoText() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : userInfo) {
        if (!first) out += ", ";
        first = false;
        out += key + "=" + valueText(value);
    }
    return out + "}";
}

// The error number is passed in, so the caller has to save errno before another call changes it.
// The text is copied at once because a later strerror call may overwrite its buffer.
std::shared_ptr<const SystemError> SystemError::fromErrno(int number, const std::string& path) {
    auto error = std::make_shared<SystemError>();
    error->domain = "NSPOSIXErrorDomain";
    error->code = number;
    error->userInfo[error_keys::kLocalizedDescription] = std::string(std::strerror(number));
    if (!path.empty()) error->userInfo[error_keys::kFilePath] = path;
    return error;
}

std::optional<StoreError::ErrorCode> StoreError::errorCode(int rawValue) {
    // The bounds are the first and last enumerators, and the values between have no gaps, so the
    // cast meets a named code: 100 and 112 give nothing. A new code beyond 111 needs the bound
    // moved too.
    if (rawValue < 101 || rawValue > 111) return std::nullopt;
    return static_cast<ErrorCode>(rawValue);
}

StoreError::StoreError(std::int64_t code, Texts texts) {
    SystemError error;
    error.domain = TAV_APP_ID;
    error.code = code;
    auto put = [&](const char* key, const std::optional<std::string>& text) {
        // An unset text adds no entry, which lets localizedDescription fall back to its generated
        // sentence.
        if (text) error.userInfo[key] = *text;
    };
    put(error_keys::kLocalizedDescription, texts.description);
    put(error_keys::kLocalizedFailureReason, texts.failureReason);
    put(error_keys::kLocalizedRecoverySuggestion, texts.recoverySuggestion);
    put(error_keys::kFilePath, texts.filePath);
    put(error_keys::kURL, texts.url);
    put(error_keys::kFilePathLine, texts.sourceLine);
    if (texts.underlying) error.userInfo[error_keys::kUnderlyingError] = texts.underlying;
    error_ = std::move(error);
}

StoreError StoreError::fromError(std::optional<SystemError> error) {
    StoreError wrapped;
    wrapped.error_ = std::move(error);
    return wrapped;
}

std::string StoreError::localizedDescription() const { return error_ ? error_->localizedDescription() : ""; }

std::string StoreError::localizedFailureReason() const {
    return error_ ? error_->localizedFailureReason().value_or("") : "";
}

// Nothing is returned only when no error is held. The description may be the generated one, while
// the three entries below are copied as they are, whatever their kind, and only if present.
std::optional<UserInfo> StoreError::errorUserInfo() const {
    if (!error_) return std::nullopt;
    UserInfo info;
    info["code"] = error_->code;
    if (auto description = localizedDescription(); !description.empty())
        info[error_keys::kLocalizedDescription] = description;
    for (const char* key : {error_keys::kLocalizedFailureReason, error_keys::kLocalizedRecoverySuggestion,
                            error_keys::kLocalizedRecoveryOptions}) {
        auto it = error_->userInfo.find(key);
        if (it != error_->userInfo.end()) info[key] = it->second;
    }
    if (!error_->domain.empty()) info[error_keys::kCocoaErrorDomain] = error_->domain;
    return info;
}

// Code 7 in domain D with an empty map gives "[7;The operation couldn't be completed. (D error
// 7.);();();{};]"; no error gives "[]".
std::string StoreError::debugDescription() const {
    std::string out = "[";
    if (error_) {
        out += std::to_string(error_->code) + ";";
        out += error_->localizedDescription() + ";";
        out += error_->localizedFailureReason().value_or("()") + ";";
        out += error_->localizedRecoverySuggestion().value_or("()") + ";";
        out += error_->userInfoText() + ";";
    }
    return out + "]";
}

std::string StoreError::userMessage() const {
    std::string out = "Error: ";
    if (error_) out += "code=" + std::to_string(error_->code) + ". " + error_->localizedDescription() + "\n";
    return out + "Please contact us claiming this error.";
}

void StoreError::fatal() const {
    // Stops at once: nothing is saved and no clean-up runs (g_error would raise SIGTRAP instead).
    log::critical("fatal:" + debugDescription());
    std::abort();
}

} // namespace tav
