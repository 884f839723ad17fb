#pragma once
// The value records a recipe's navigation rules and address rewrites are made of.
#include "recipes/RecipeEnums.hpp"

#include <functional>
#include <optional>
#include <string>

namespace tav {

using UrlRewrite = std::function<std::string(const std::string&)>;

inline std::string identityURLMod(const std::string& address) { return address; }

struct UrlCondition {
    UrlCondOp op = UrlCondOp::IfTrue;
    UrlConditionType type = UrlConditionType::AnyCond;
    // Only the text kinds (StartWith, Contains, RegexRange, Equals) carry one.
    std::optional<std::string> value;
    // Applied to a matching address before it is opened; never empty.
    UrlRewrite mod = identityURLMod;
};

struct UrlRule {
    UrlActionType actionType = UrlActionType::Default;
    UrlCondition urlCond;
};

struct UrlMod {
    UrlModType type = UrlModType::Function;
    std::string value;
    std::optional<std::string> value2;
    UrlRewrite funcVal = identityURLMod;
    UrlCondition urlCond;
};

struct JSMod {
    std::string modValue;
    std::optional<bool> isFilePath;
    UrlCondition urlCond;
};

struct CSSMod {
    std::string value;
    std::optional<bool> isFilePath;
    UrlCondition urlCond;
};

} // namespace tav
