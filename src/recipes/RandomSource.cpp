/*
 * Provides the default random source, whose single engine is seeded once at construction and then
 * advanced by every draw.
 */
#include "recipes/RandomSource.hpp"

#include <random>

namespace tav {
namespace {

class SystemRandomSource final : public RandomSource {
  public:
    SystemRandomSource() : engine_(std::random_device{}()) {}
    // low must not exceed high, as the standard distribution requires.
    int uniformInt(int low, int high) override { return std::uniform_int_distribution<int>(low, high)(engine_); }

  private:
    std::mt19937 engine_;
};

} // namespace

std::unique_ptr<RandomSource> makeSystemRandomSource() { return std::make_unique<SystemRandomSource>(); }

} // namespace tav
