#pragma once
// Shared pieces of the recipe tests: a scripted random source and the first-matching-rule walk that web
// content performs.
#include "recipes/PadRecipe.hpp"
#include "recipes/RandomSource.hpp"
#include "recipes/UrlConditionEvaluator.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tav::test {

class FixedRandom final : public RandomSource {
  public:
    explicit FixedRandom(int value, int* lastLow = nullptr, int* lastHigh = nullptr)
        : value_(value),
          lastLow_(lastLow),
          lastHigh_(lastHigh) {}
    int uniformInt(int low, int high) override {
        if (lastLow_) *lastLow_ = low;
        if (lastHigh_) *lastHigh_ = high;
        return value_;
    }

  private:
    int value_;
    int* lastLow_;
    int* lastHigh_;
};

// Hands out the given numbers in turn, then repeats the last; counts the draws.
class SequenceRandom final : public RandomSource {
  public:
    SequenceRandom(std::vector<int> values, int* draws) : values_(std::move(values)), draws_(draws) {}
    int uniformInt(int, int) override {
        const std::size_t at = std::min<std::size_t>((*draws_)++, values_.size() - 1);
        return values_[at];
    }

  private:
    std::vector<int> values_;
    int* draws_;
};

struct Decision {
    UrlActionType action;
    std::string address;
};

// The first rule whose condition holds decides; its rewrite gives the address.
inline std::optional<Decision> decide(const PadRecipe& recipe, const std::string& address,
                                      const std::optional<std::string>& currentPage) {
    for (const auto& rule : recipe.urlRules) {
        if (evaluateUrlCondition(address, rule.urlCond, currentPage))
            return Decision{rule.actionType, rule.urlCond.mod(address)};
    }
    return std::nullopt;
}

} // namespace tav::test
