#include "web/engine/HardwareAccelerationChoice.hpp"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tav {

namespace {

std::string lowered(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Mesa reads its boolean switches this way: "1", "true", "yes" (any case) count, anything else not.
bool mesaTrue(const std::optional<std::string>& value) {
    if (!value) return false;
    const std::string text = lowered(*value);
    return text == "1" || text == "true" || text == "yes" || text == "y";
}

} // namespace

bool HardwareAccelerationChoice::softwareOnly(const RenderingFacts& facts) {
    if (facts.renderNodes.empty() || mesaTrue(facts.libglAlwaysSoftware)) return true;
    const std::string driver = lowered(facts.galliumDriver.value_or(""));
    return driver == "llvmpipe" || driver == "softpipe" || driver == "swrast";
}

RenderingFacts HardwareAccelerationChoice::currentFacts() {
    RenderingFacts facts;
    // Cheap on purpose: asking GL for its renderer loads the driver, 0.1-0.3 s on the start-up path.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0)
            facts.renderNodes.push_back(name);
    }
    for (auto [name, field] : {std::pair{"LIBGL_ALWAYS_SOFTWARE", &RenderingFacts::libglAlwaysSoftware},
                               std::pair{"GALLIUM_DRIVER", &RenderingFacts::galliumDriver}})
        if (const char* value = g_getenv(name)) facts.*field = value;
    return facts;
}

} // namespace tav
