#pragma once
// Whether the pages composite their layers with GL. Where GL can only run in software (no GPU the engine can
// open, or Mesa told to use its software rasteriser) a shown page that composites costs about twice the memory
// of one painted directly, so pages start painted directly (their view chain says when that ends).
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct RenderingFacts {
    // The DRM render nodes this process may open ("renderD128"); the engine renders with the GPU through one.
    std::vector<std::string> renderNodes;
    // Mesa's switches, as set in the environment.
    std::optional<std::string> libglAlwaysSoftware;
    std::optional<std::string> galliumDriver;
};

class HardwareAccelerationChoice {
  public:
    HardwareAccelerationChoice() = delete;

    static bool softwareOnly(const RenderingFacts& facts);
    // /dev/dri and the environment of this process.
    static RenderingFacts currentFacts();
};

} // namespace tav
