// The compositing decision over a table of machines: render nodes present or not, and Mesa's switches that
// force its software rasteriser.
#include "web/engine/HardwareAccelerationChoice.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Decides from a few facts about the machine whether pages are composited in software only. Each
// row is one call with no state between rows. The facts are given by position: the render nodes,
// then the two optional driver settings. An empty node list settles the answer whatever the
// settings say; with a node present, either setting can still force software.
struct MachineCase {
    const char* name;
    RenderingFacts facts;
    bool softwareOnly;
};
class HardwareAccelerationChoiceTest : public testing::TestWithParam<MachineCase> {};

TEST_P(HardwareAccelerationChoiceTest, CompositesOnlyWhereAGpuRenders) {
    EXPECT_EQ(HardwareAccelerationChoice::softwareOnly(GetParam().facts), GetParam().softwareOnly);
}

const std::vector<std::string> gpu{"renderD128"};
// Empty braces leave the node list empty. For the first setting "1" and "TRUE" mean on, while "0",
// an empty text and no value mean off. The driver name is compared without regard to case, so
// "SWRast" counts as software.
INSTANTIATE_TEST_SUITE_P(
    Machines, HardwareAccelerationChoiceTest,
    testing::Values(MachineCase{"noRenderNode", {}, true},
                    MachineCase{"noRenderNodeWhateverTheDriver", {{}, "0", "iris"}, true},
                    MachineCase{"gpu", {gpu, std::nullopt, std::nullopt}, false},
                    MachineCase{"twoGpus", {{"renderD128", "renderD129"}, std::nullopt, std::nullopt}, false},
                    MachineCase{"alwaysSoftware", {gpu, "1", std::nullopt}, true},
                    MachineCase{"alwaysSoftwareWord", {gpu, "TRUE", std::nullopt}, true},
                    MachineCase{"alwaysSoftwareOff", {gpu, "0", std::nullopt}, false},
                    MachineCase{"alwaysSoftwareEmpty", {gpu, "", std::nullopt}, false},
                    MachineCase{"llvmpipe", {gpu, std::nullopt, "llvmpipe"}, true},
                    MachineCase{"softpipe", {gpu, std::nullopt, "softpipe"}, true},
                    MachineCase{"swrastAnyCase", {gpu, std::nullopt, "SWRast"}, true},
                    MachineCase{"hardwareGallium", {gpu, std::nullopt, "radeonsi"}, false},
                    MachineCase{"zinkOnTheGpu", {gpu, std::nullopt, "zink"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
