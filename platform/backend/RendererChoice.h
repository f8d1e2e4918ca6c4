#pragma once
// Which renderer a window gets. A GL renderer on a software rasteriser (Mesa's llvmpipe, say)
// maps tens of megabytes of shader compiler to draw what SDL's own software renderer draws at
// a similar cost, so the GPU path is taken only where there is a GPU behind it.
#include <string>

namespace Engine::Gfx {

enum class RendererKind { Hardware, Software };

// What the machine says about its graphics, gathered without opening any driver.
struct GraphicsDevice {
    bool renderNode = false;      // a GPU render node the process may open (/dev/dri/renderD*)
    bool forcedSoftwareGl = false;  // the GL library is told to rasterise in software
    bool probed = true;           // false where there is nothing to look at: the platform always has a GPU
};

// The environment variable a developer sets to force a renderer: "hardware" (or "gpu"),
// "software", or "auto"/empty for the machine's own choice.
inline constexpr const char* kRendererVariable = "WG_RENDERER";

struct RendererDecision {
    RendererKind kind = RendererKind::Software;
    bool forced = false;   // by the override: kept even when the driver turns out to be software
    std::string problem;   // an override value that was not understood (then the machine chooses)
};

RendererDecision ChooseRenderer(const char* overrideValue, const GraphicsDevice& device);

// True for the GL renderer strings of rasterisers that run on the CPU.
bool IsSoftwareRasteriser(const std::string& glRenderer);

// Looks at this machine (device nodes and the GL library's environment).
GraphicsDevice ProbeGraphicsDevice();

}  // namespace Engine::Gfx
