/*
 * Declares the recipe enumerations with their conversions: toRaw is overloaded on the enumeration,
 * while fromRaw is chosen by an explicit template argument, because its parameter is the same for
 * each type.
 */
#pragma once
// The recipe enumerations and their raw values (texts, except UrlCondOp's integers).
#include <optional>
#include <string>
#include <string_view>

namespace tav {

enum class PadInitialPageType { Local, Web };
enum class UrlActionType {
    OpenExternalBrowser,
    OpenExternalBrowserWithNewPad,
    OpenLocal,
    OpenNewPad,
    Download,
    Ignore,
    Default
};
enum class UrlModType { Replace, Regex, Function };
enum class UrlConditionType { AnyCond, StartWith, Contains, RegexRange, Equals, WithinOriginDomain, OutOriginDomain };
// The numbers are the raw values themselves, so renumbering would change what toRaw gives out.
enum class UrlCondOp { IfFalse = 0, IfTrue = 1 };

std::string toRaw(PadInitialPageType value);
std::string toRaw(UrlActionType value);
std::string toRaw(UrlModType value);
std::string toRaw(UrlConditionType value);
int toRaw(UrlCondOp value);

// The general template has no definition here; a new enumeration needs its own specialisation,
// declared before its first use.
template <typename T> std::optional<T> fromRaw(std::string_view raw);
template <> std::optional<PadInitialPageType> fromRaw<PadInitialPageType>(std::string_view raw);
template <> std::optional<UrlActionType> fromRaw<UrlActionType>(std::string_view raw);
template <> std::optional<UrlModType> fromRaw<UrlModType>(std::string_view raw);
template <> std::optional<UrlConditionType> fromRaw<UrlConditionType>(std::string_view raw);
std::optional<UrlCondOp> urlCondOpFromRaw(long long raw);

} // namespace tav
