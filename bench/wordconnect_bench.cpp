// Word-connect figures: building the catalogue (shipped, and a generated one of 10,000 levels),
// start-up to the first frame of the hub with each, and judging one word (saving and loading
// progress: wordconnect_save_bench.cpp).
#include <benchmark/benchmark.h>

#include "wordconnect_support.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "shell/SaveManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/core/LevelSaveData.h"
#include "wordconnect/catalogue/LevelCatalogue.h"
#include "wordconnect/ui/MainGridScene.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

const std::string kShipped = BenchContent::ShippedAssets();

// Takes the messages of both catalogue calls and drops them, so that no printing enters the
// measured time.
void Quiet(int, const std::string&) {}

void BM_BuildCatalogue(benchmark::State& state, bool generated) {
    // Resolved ahead of the loop, so running the generator is not timed; an empty string means it
    // failed.
    std::string assets = generated ? BenchContent::TenThousandLevels() : kShipped;
    if (assets.empty()) {
        state.SkipWithError("catalogue generator failed");
        return;
    }
    size_t levels = 0;
    for (auto _ : state) {
        auto packs = WordConnect::LoadCatalogueManifest(assets + "/wordconnect", Quiet);
        WordConnect::CreateCategoryLevelDatas(packs, Quiet);
        // Set back on each pass, so the counter reports the levels of one build and not their sum
        // over all iterations.
        levels = 0;
        for (auto& p : packs)
            for (auto& c : p.categoryInfos) levels += c.LevelDatas.size();
        benchmark::DoNotOptimize(packs);
    }
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK_CAPTURE(BM_BuildCatalogue, shipped, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildCatalogue, generated_10000, true)->Unit(benchmark::kMillisecond);

// Engine start, the hub scene built and woken, one frame and its drawing list.
void BM_StartupToFirstFrame(benchmark::State& state, bool generated) {
    std::string assets = generated ? BenchContent::TenThousandLevels() : kShipped;
    std::string data = BenchContent::ScratchPath("wordgames-bench-data");
    Log::SetEcho(false);
    for (auto _ : state) {
        fs::remove_all(data);
        std::string err;
        // With `nullBackend` false the engine's own Init overload chooses the backend from its
        // headless option.
        if (!BenchContent::StartHub(assets, data, false, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        EngineLoop::Frame();
        EngineLoop::BuildDrawList();
        benchmark::DoNotOptimize(EngineLoop::LastDrawList().commands.size());
        // The engine has to be down before the next pass starts it again, but the shutdown is no
        // part of a start-up, so it runs with the clock stopped.
        state.PauseTiming();
        EngineLoop::Shutdown();
        Log::Clear();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, shipped, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, generated_10000, true)->Unit(benchmark::kMillisecond);

// A hub with a level under way, for judging.
struct Hub {
    Hub() {
        Log::SetEcho(false);
        std::string data = BenchContent::ScratchPath("wordgames-bench-judge");
        fs::remove_all(data);
        std::string err;
        ok = BenchContent::StartHub(kShipped, data, true, err);
        // Two frames run before the controller is looked up. `gc` stays null when there is none,
        // so a user of Hub checks both `ok` and `gc`.
        EngineLoop::Step(2);
        gc = WordConnect::GameController::Instance();
        if (gc) gc->StartLevel(0, 3, 4);
    }
    ~Hub() { EngineLoop::Shutdown(); }
    bool ok = false;
    WordConnect::GameController* gc = nullptr;
};

// Judges the same word over and over with no frame in between, so the figure is the handler alone
// and nothing it starts is advanced by the loop. Hub is built before the loop and destroyed after
// it, which keeps engine start, level start and shutdown out of the time.
void BM_JudgeWord(benchmark::State& state, const char* word) {
    Hub hub;
    if (!hub.ok || !hub.gc) {
        state.SkipWithError("hub did not start");
        return;
    }
    for (auto _ : state) hub.gc->OnWordSelected(word);
    Log::Clear();
}
BENCHMARK_CAPTURE(BM_JudgeWord, invalid, "zzzq")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JudgeWord, dictionary_lookup, "rumah")->Unit(benchmark::kMicrosecond);

}  // namespace
