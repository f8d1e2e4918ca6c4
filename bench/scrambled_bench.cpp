// Scrambled-word figures: reading the level catalogue, loading a level scene to its first frame,
// and one frame of a level in play (its update, layout and drawing list).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "scrambled/SWGGameController.h"
#include "scrambled/ScrambledScenes.h"
#include "scrambled/core/LevelNaming.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

const std::string kShipped = std::string(WG_SOURCE_DIR) + "/assets";

struct HeadlessGame {
    HeadlessGame() {
        Log::SetEcho(false);
        std::string data = (fs::temp_directory_path() / "wordgames-bench-scrambled").string();
        fs::remove_all(data);
        Application::SetPersistentDataPath(data);
        Application::SetAssetsPath(kShipped);
        EngineOptions options;
        options.headless = true;
        options.seed = 9;
        std::string error;
        ok = EngineLoop::Init(options, CreateNullBackend(), error);
        SceneManager::Register(ScrambledWordGame::kLevelMenuScene, ScrambledWordGame::BuildLevelMenuScene);
        SceneManager::RegisterFamily(ScrambledWordGame::kLevelScenePrefix, 1, ScrambledWordGame::kLevelCount,
                                     ScrambledWordGame::BuildLevelScene);
    }
    ~HeadlessGame() { EngineLoop::Shutdown(); }
    bool ok = false;
};

void BM_ReadCatalogue(benchmark::State& state) {
    Application::SetAssetsPath(kShipped);
    Log::SetEcho(false);
    for (auto _ : state) {
        auto catalogue = ScrambledWordGame::LoadCatalogue();
        benchmark::DoNotOptimize(catalogue.levels.size());
    }
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMicrosecond);

// From the load request to the first frame with its drawing list: the scene built from its
// content, woken, started (tiles made and scrambled).
void BM_LoadLevelScene(benchmark::State& state) {
    HeadlessGame game;
    if (!game.ok) {
        state.SkipWithError("engine did not start");
        return;
    }
    int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SceneManager::LoadSceneNow(ScrambledWordGame::LevelSceneName(level));
        EngineLoop::Frame();
        EngineLoop::BuildDrawList();
        benchmark::DoNotOptimize(EngineLoop::LastDrawList().commands.size());
    }
}
BENCHMARK(BM_LoadLevelScene)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

// One frame of a level in play: the clock running, a swap under way every other second.
void BM_LevelFrame(benchmark::State& state) {
    HeadlessGame game;
    if (!game.ok) {
        state.SkipWithError("engine did not start");
        return;
    }
    const std::string scene = ScrambledWordGame::LevelSceneName(static_cast<int>(state.range(0)));
    ScrambledWordGame::SWGGameController* controller = nullptr;
    auto begin = [&] {
        SceneManager::LoadSceneNow(scene);
        EngineLoop::Step(2);
        controller = World::FindObjectOfType<ScrambledWordGame::SWGGameController>();
        if (controller) controller->Unpause();
        EngineLoop::Step(40);
    };
    begin();
    if (!controller) {
        state.SkipWithError("no controller");
        return;
    }
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        if (frame % 600 == 0) {  // before the clock runs out
            state.PauseTiming();
            begin();
            state.ResumeTiming();
        } else if (frame % 120 == 0) {
            auto tiles = controller->Tiles();
            controller->SelectLetter(tiles.front());
            controller->SelectLetter(tiles.back());
        }
        EngineLoop::Frame();
        EngineLoop::BuildDrawList();
        benchmark::DoNotOptimize(EngineLoop::LastDrawList().commands.size());
    }
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(47)->Unit(benchmark::kMicrosecond);

}  // namespace
