/*
 * Decides whether a rule's condition holds by sending origin kinds to the registrable-domain
 * comparison and text kinds to a string or regex test. Regexes come from a process-wide cache
 * guarded by a mutex, which isValidUrlPattern shares.
 */
#include "recipes/UrlConditionEvaluator.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "recipes/URLHelper.hpp"

#include <glib.h>

#include <map>
#include <memory>
#include <mutex>

namespace tav {
namespace {

// Patterns come from a handful of recipes: compile each once, remember failures so they are logged once.
GRegex* compiled(const std::string& pattern) {
    static std::mutex lock;
    static std::map<std::string, GRegexBox> cache;
    std::lock_guard guard(lock);
    auto it = cache.find(pattern);
    // May return null for a pattern that failed before. Entries are never removed and map nodes do
    // not move, so the pointer remains valid after the lock is released.
    if (it != cache.end()) return it->second.get();
    GErrorBox error;
    GRegexBox regex(g_regex_new(pattern.c_str(), G_REGEX_DEFAULT, G_REGEX_MATCH_DEFAULT, into(error)));
    if (!regex) log::warning("recipe rule pattern does not compile: " + pattern + ": " + (error ? error->message : ""));
    return cache.emplace(pattern, std::move(regex)).first->second.get();
}

bool textTest(const std::string& address, const UrlCondition& condition) {
    if (!condition.value) return false;
    const std::string& value = *condition.value;
    switch (condition.type) {
    case UrlConditionType::StartWith:
        return address.starts_with(value);
    case UrlConditionType::Contains:
        return address.find(value) != std::string::npos;
    case UrlConditionType::Equals:
        return address == value;
    case UrlConditionType::RegexRange: {
        GRegex* regex = compiled(value);
        // The match may begin anywhere in the address unless the pattern is anchored.
        return regex && g_regex_match(regex, address.c_str(), G_REGEX_MATCH_DEFAULT, nullptr);
    }
    default:
        return false;
    }
}

} // namespace

bool evaluateUrlCondition(const std::string& address, const UrlCondition& condition,
                          const std::optional<std::string>& currentPageURL) {
    // Applies to AnyCond and the text kinds; the two origin kinds do not look at op.
    const bool keep = condition.op == UrlCondOp::IfTrue;
    switch (condition.type) {
    case UrlConditionType::AnyCond:
        return keep;
    case UrlConditionType::WithinOriginDomain:
        // Without a current page nothing is within its domain and everything is outside it, so
        // these two kinds always give opposite answers.
        return currentPageURL && URLHelper::sameRegistrableDomain(address, *currentPageURL);
    case UrlConditionType::OutOriginDomain:
        return !currentPageURL || !URLHelper::sameRegistrableDomain(address, *currentPageURL);
    case UrlConditionType::StartWith:
    case UrlConditionType::Contains:
    case UrlConditionType::Equals:
    case UrlConditionType::RegexRange:
        // A text kind without its operand, or with a pattern that does not compile, never holds either way.
        if (!condition.value) return false;
        // Needed before the comparison below: with an inverted op, a broken pattern's false would
        // equal keep and the condition would hold for every address.
        if (condition.type == UrlConditionType::RegexRange && !compiled(*condition.value)) return false;
        // Equality does the inversion: a Contains test that finds nothing gives false, which holds
        // when op is not IfTrue.
        return textTest(address, condition) == keep;
    }
    return false;
}

// Fills the cache as a side effect, so a checked pattern is not compiled again when a rule uses
// it.
bool isValidUrlPattern(const std::string& pattern) { return compiled(pattern) != nullptr; }

} // namespace tav
