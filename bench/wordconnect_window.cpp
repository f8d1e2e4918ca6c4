// Frame cost in the window: one whole frame with its drawing and presentation, on each hub screen
// once it has settled, on the renderer the game picks for this machine (WG_RENDERER forces one).
// Needs a display; under xvfb-run it measures the software paths a machine without a GPU takes.
#include <benchmark/benchmark.h>

#include "wordconnect_support.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "shell/ScreenManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/ui/MainGridScene.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The renderer named in the start-up log, for the benchmark's label.
std::string RendererInLog() {
    const std::string prefix = "renderer: ";
    for (const LogLine& line : Log::All())
        if (line.text.rfind(prefix, 0) == 0) return line.text.substr(prefix.size());
    return "unknown";
}

void BM_WindowFrame(benchmark::State& state, const char* screen) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run for the window figure)");
        return;
    }
    // Unpaced, so the figure is the frame's own cost rather than the display's refresh.
    setenv("SDL_RENDER_VSYNC", "0", 1);
    Log::SetEcho(false);
    Log::Clear();
    std::string data = BenchContent::ScratchPath("wordgames-bench-window");
    fs::remove_all(data);
    Application::SetPersistentDataPath(data);
    Application::SetAssetsPath(BenchContent::ShippedAssets());
    EngineOptions options;
    options.headless = false;
    std::string error;
    if (!EngineLoop::Init(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SceneManager::Register("Main_Grid", WordConnect::BuildMainGridScene);
    SceneManager::LoadSceneNow("Main_Grid");
    EngineLoop::Step(2);
    auto* controller = WordConnect::GameController::Instance();
    auto* screens = Corvane::ScreenManager::Instance();
    if (!controller || !screens) {
        EngineLoop::Shutdown();
        state.SkipWithError("hub did not start");
        return;
    }
    std::string id = screen;
    if (id == "game") controller->StartLevel(0, 0, 0);
    screens->Show(id);
    EngineLoop::Step(90);
    std::vector<double> millis;
    millis.reserve(4096);
    for (auto _ : state) {
        auto start = Clock::now();
        EngineLoop::Frame();
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.SetLabel(RendererInLog());
    BenchContent::ReportPercentiles(state, millis, "ms");
    EngineLoop::Shutdown();
    Log::Clear();
}
BENCHMARK_CAPTURE(BM_WindowFrame, main, "main")->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame, pack, "pack")->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame, game, "game")->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
