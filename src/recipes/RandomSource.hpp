#pragma once
// Where workspace-id numbers come from; tests put in their own.
#include <memory>

namespace tav {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Uniform over [low, high], both ends included.
    virtual int uniformInt(int low, int high) = 0;
};

// A Mersenne twister seeded from the system's random device.
std::unique_ptr<RandomSource> makeSystemRandomSource();

} // namespace tav
