// Which renderer a window gets on which machine, and what the override does.
#include <gtest/gtest.h>

#include "platform/backend/RendererChoice.h"

namespace {

using namespace Engine::Gfx;

TEST(RendererChoice, TheMachineDecidesUnlessTheOverrideDoes) {
    // The devices differ in one field at a time where it matters. forcedCpuGl is gpu with the
    // second field set, and that alone turns the choice to software. none and unprobed differ in
    // the last field: with it false, the lack of a render node does not count and hardware is
    // chosen.
    const GraphicsDevice gpu{true, false, true}, none{false, false, true}, forcedCpuGl{true, true, true};
    const GraphicsDevice unprobed{false, false, false};
    struct Row {
        const char* name;
        const char* overrideValue;
        GraphicsDevice device;
        RendererKind want;
        // True only when a recognised override made the choice. A null, empty, "auto" or unknown
        // value leaves it false, even if the machine leads to the same renderer.
        bool forced;
        bool problem;
    };
    const Row rows[] = {
        {"a render node", nullptr, gpu, RendererKind::Hardware, false, false},
        {"no render node", nullptr, none, RendererKind::Software, false, false},
        {"GL told to rasterise in software", nullptr, forcedCpuGl, RendererKind::Software, false, false},
        {"a platform that always has a GPU", nullptr, unprobed, RendererKind::Hardware, false, false},
        {"empty is auto", "", none, RendererKind::Software, false, false},
        {"auto", "auto", gpu, RendererKind::Hardware, false, false},
        {"software on a GPU machine", "software", gpu, RendererKind::Software, true, false},
        {"hardware without a GPU", "hardware", none, RendererKind::Hardware, true, false},
        {"gpu, any case", "GPU", none, RendererKind::Hardware, true, false},
        {"Software, any case", "Software", gpu, RendererKind::Software, true, false},
        {"an unknown value falls back to the machine", "fast", none, RendererKind::Software, false, true},
        {"an unknown value on a GPU machine", "opengl", gpu, RendererKind::Hardware, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RendererDecision d = ChooseRenderer(row.overrideValue, row.device);
        EXPECT_EQ(d.kind, row.want);
        EXPECT_EQ(d.forced, row.forced);
        EXPECT_EQ(!d.problem.empty(), row.problem) << d.problem;
        // The guard also keeps a null overrideValue away from find(), which must not get one; the
        // rows that expect a problem all have a value.
        if (row.problem) {
            EXPECT_NE(d.problem.find(row.overrideValue), std::string::npos) << "the log line names the value";
        }
    }
}

TEST(RendererChoice, CpuRasterisersAreKnownByTheirGlNames) {
    struct Row {
        const char* name;
        bool cpu;
    };
    // A mention of LLVM does not settle it: the Radeon driver names it as well as llvmpipe, yet it
    // is a GPU. An empty name counts as no software rasteriser.
    const Row rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Row& row : rows) EXPECT_EQ(IsSoftwareRasteriser(row.name), row.cpu) << row.name;
}

}  // namespace
