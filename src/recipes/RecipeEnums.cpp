/*
 * Converts the recipe enumerations to and from their raw values. Each text enumeration has one
 * table that serves both directions: toRaw searches it by value through rawOf, and fromRaw
 * searches it by text through caseOf. UrlCondOp has no table, since its raw value is its integer.
 */
#include "recipes/RecipeEnums.hpp"

#include <array>
#include <utility>

namespace tav {
namespace {

// A linear search that returns the first match. An enumerator without a row yields an empty
// string, so a new enumerator needs a row in its table as well.
template <typename T, std::size_t N> std::string rawOf(const std::array<std::pair<T, const char*>, N>& table, T value) {
    for (const auto& [v, raw] : table)
        if (v == value) return raw;
    return {};
}

// The whole text must match, case included: "Web" gives PadInitialPageType::Web, while "web" or
// "Web " gives nullopt. Callers choose their own fallback.
template <typename T, std::size_t N>
std::optional<T> caseOf(const std::array<std::pair<T, const char*>, N>& table, std::string_view raw) {
    for (const auto& [v, text] : table)
        if (raw == text) return v;
    return std::nullopt;
}

// The row count is part of the type. Raising it without adding a row would leave a null text
// pointer, which the searches must not meet.
constexpr std::array<std::pair<PadInitialPageType, const char*>, 2> kPageTypes{{
    {PadInitialPageType::Local, "Local"},
    {PadInitialPageType::Web, "Web"},
}};
constexpr std::array<std::pair<UrlActionType, const char*>, 7> kActions{{
    {UrlActionType::OpenExternalBrowser, "OpenExternalBrowser"},
    {UrlActionType::OpenExternalBrowserWithNewPad, "OpenExternalBrowserWithNewPad"},
    {UrlActionType::OpenLocal, "OpenLocal"},
    {UrlActionType::OpenNewPad, "OpenNewPad"},
    {UrlActionType::Download, "Download"},
    {UrlActionType::Ignore, "Ignore"},
    {UrlActionType::Default, "Default"},
}};
constexpr std::array<std::pair<UrlModType, const char*>, 3> kModTypes{{
    {UrlModType::Replace, "Replace"},
    {UrlModType::Regex, "Regex"},
    {UrlModType::Function, "Function"},
}};
constexpr std::array<std::pair<UrlConditionType, const char*>, 7> kConditionTypes{{
    {UrlConditionType::AnyCond, "AnyCond"},
    {UrlConditionType::StartWith, "StartWith"},
    {UrlConditionType::Contains, "Contains"},
    {UrlConditionType::RegexRange, "RegexRange"},
    {UrlConditionType::Equals, "Equals"},
    {UrlConditionType::WithinOriginDomain, "WithinOriginDomain"},
    {UrlConditionType::OutOriginDomain, "OutOriginDomain"},
}};

} // namespace

std::string toRaw(PadInitialPageType value) { return rawOf(kPageTypes, value); }
std::string toRaw(UrlActionType value) { return rawOf(kActions, value); }
std::string toRaw(UrlModType value) { return rawOf(kModTypes, value); }
std::string toRaw(UrlConditionType value) { return rawOf(kConditionTypes, value); }
// Relies on the enumerators' explicit values, IfFalse = 0 and IfTrue = 1, which urlCondOpFromRaw
// mirrors.
int toRaw(UrlCondOp value) { return static_cast<int>(value); }

template <> std::optional<PadInitialPageType> fromRaw<PadInitialPageType>(std::string_view raw) {
    return caseOf(kPageTypes, raw);
}
template <> std::optional<UrlActionType> fromRaw<UrlActionType>(std::string_view raw) { return caseOf(kActions, raw); }
template <> std::optional<UrlModType> fromRaw<UrlModType>(std::string_view raw) { return caseOf(kModTypes, raw); }
template <> std::optional<UrlConditionType> fromRaw<UrlConditionType>(std::string_view raw) {
    return caseOf(kConditionTypes, raw);
}

// Checks the integer before making an enumerator, so 2 or -1 gives nullopt instead of an unnamed
// UrlCondOp.
std::optional<UrlCondOp> urlCondOpFromRaw(long long raw) {
    if (raw == 0) return UrlCondOp::IfFalse;
    if (raw == 1) return UrlCondOp::IfTrue;
    return std::nullopt;
}

} // namespace tav
