/*
 * Picks between a GPU renderer and SDL's software one from an override string and a few facts
 * about the machine. The probe gathers those facts from an environment variable and the device
 * nodes and hands them over as plain data, so the choice itself reads no system state. The name
 * test for CPU rasterisers stands apart, because a driver's name can be asked for once a renderer
 * exists.
 */
#include "platform/backend/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>
#endif

namespace Engine::Gfx {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Truthy(const char* value) {
    // Unset and empty both count as off, so LIBGL_ALWAYS_SOFTWARE= has no effect here.
    if (!value || !*value) return false;
    std::string v = Lower(value);
    return v != "0" && v != "false" && v != "no" && v != "off";
}

}  // namespace

RendererDecision ChooseRenderer(const char* overrideValue, const GraphicsDevice& device) {
    RendererDecision decision;
    std::string wanted = overrideValue ? Lower(overrideValue) : std::string();
    if (wanted == "hardware" || wanted == "gpu") {
        decision.kind = RendererKind::Hardware;
        decision.forced = true;
        return decision;
    }
    if (wanted == "software") {
        decision.kind = RendererKind::Software;
        decision.forced = true;
        return decision;
    }
    if (!wanted.empty() && wanted != "auto")
        decision.problem = std::string(kRendererVariable) + "=" + overrideValue +
                           " is not one of hardware, software, auto; choosing by the machine";
    // A probed machine needs both facts: a render node with forcedSoftwareGl set still gives
    // Software.
    bool gpu = !device.probed || (device.renderNode && !device.forcedSoftwareGl);
    decision.kind = gpu ? RendererKind::Hardware : RendererKind::Software;
    return decision;
}

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    const std::string name = Lower(glRenderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "basic render driver"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

GraphicsDevice ProbeGraphicsDevice() {
    GraphicsDevice device;
#if defined(__linux__) && !defined(__ANDROID__)
    device.forcedSoftwareGl = Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
    std::error_code ec;
    // The error_code overloads do not throw: without /dev/dri, ec is set, the loop body is skipped
    // and renderNode stays false.
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(it->path().c_str(), R_OK | W_OK) == 0) {
            device.renderNode = true;
            break;
        }
    }
#else
    device.probed = false;
#endif
    return device;
}

}  // namespace Engine::Gfx
