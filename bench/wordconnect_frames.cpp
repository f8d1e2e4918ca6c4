// Per-frame cost of each hub screen with a catalogue of 10,000 levels, and the cost of judging
// one level word with the frames of play in between. Both report medians and the 99th
// percentile of single calls, since a frame budget is missed by the slow ones.
#include <benchmark/benchmark.h>

#include "wordconnect_support.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "shell/ScreenManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/ui/MainGridScene.h"
#include "wordconnect/ui/UIController.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kShippedAssets = BenchContent::ShippedAssets();


double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct HubScene {
    // `drawing`: each frame builds its draw list, as a window's does.
    explicit HubScene(const std::string& assets, const std::string& dataName, bool drawing = false) {
        Log::SetEcho(false);
        std::string data = BenchContent::ScratchPath(dataName);
        fs::remove_all(data);
        std::string err;
        ok = drawing ? BenchContent::StartHubDrawing(assets, data, err) : BenchContent::StartHub(assets, data, true, err);
        EngineLoop::Step(2);
        gc = WordConnect::GameController::Instance();
        ok = ok && gc != nullptr;
    }
    ~HubScene() {
        EngineLoop::Shutdown();
        Log::Clear();
    }
    bool ok = false;
    WordConnect::GameController* gc = nullptr;
};

// The measured frame, apart so that an instruction-counting profiler can be told to count only
// it (callgrind --toggle-collect='*MeasuredFrame*'), not the start-up and the settling frames.
[[gnu::noinline]] void MeasuredFrame() { EngineLoop::Frame(); }

// One frame with its drawing list, as the window makes it (one layout pass, then the list), on
// each screen once its transition has settled.
void BM_ScreenFrame(benchmark::State& state, const char* screen) {
    if (BenchContent::TenThousandLevels().empty()) {
        state.SkipWithError("catalogue generator failed");
        return;
    }
    HubScene hub(BenchContent::TenThousandLevels(), "wordgames-bench-frames", true);
    if (!hub.ok) {
        state.SkipWithError("hub did not start");
        return;
    }
    auto* screens = Corvane::ScreenManager::Instance();
    std::string id = screen;
    if (id == "level") {
        WordConnect::UIController::Instance()->OnCategorySelected(&hub.gc->packInfos[0], 0);
    } else if (screens) {
        if (id == "game") hub.gc->StartLevel(0, 0, 0);
        screens->Show(id);
    }
    EngineLoop::Step(90);
    std::vector<double> micros;
    micros.reserve(100000);
    const uint64_t arrangedBefore = LayoutGroup::ArrangementCount();
    for (auto _ : state) {
        auto start = Clock::now();
        MeasuredFrame();
        micros.push_back(MicrosSince(start));
        benchmark::DoNotOptimize(EngineLoop::LastDrawList().commands.size());
    }
    // Layout groups arranged per frame; a still screen needs none.
    state.counters["arranged"] = static_cast<double>(LayoutGroup::ArrangementCount() - arrangedBefore) /
                                 static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["draw_commands"] = static_cast<double>(EngineLoop::LastDrawList().commands.size());
    state.counters["components"] = static_cast<double>(World::AllComponents().size());
    BenchContent::ReportPercentiles(state, micros, "us");
}
BENCHMARK_CAPTURE(BM_ScreenFrame, main_10000, "main")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, pack_10000, "pack")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, level_10000, "level")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, game_10000, "game")->Unit(benchmark::kMicrosecond);

// A level word found for the first time: the whole handler with the feedback it starts (board
// reveal, selected-letters animation, sound). Play goes on for a few frames between words, as
// it does for a player, on the game screen the player sees (animations of hidden objects hold
// still and would pile up); the level is restarted afresh before its last word would finish it.
void BM_JudgeLevelWordDuringPlay(benchmark::State& state) {
    HubScene hub(kShippedAssets, "wordgames-bench-judge-play");
    auto* screens = Corvane::ScreenManager::Instance();
    if (!hub.ok || !screens) {
        state.SkipWithError("hub did not start");
        return;
    }
    hub.gc->StartLevel(0, 3, 4);
    screens->Show("game");
    auto restart = [&] {
        hub.gc->StartLevel(0, 3, 4);
        auto& level = *hub.gc->CurrentActiveLevel;
        level.levelSaveData->Reset(*level.levelData);
        level.levelSaveData->completed = false;
        hub.gc->StartLevel(0, 3, 4);
        EngineLoop::Step(30);
    };
    restart();
    std::vector<std::string> words;
    for (auto& w : hub.gc->CurrentActiveLevel->levelData->Words()) words.push_back(w.Word());
    if (words.size() < 2) {
        state.SkipWithError("level has too few words");
        return;
    }
    size_t next = 0;
    size_t allocations = 0;
    std::vector<double> micros;
    micros.reserve(100000);
    for (auto _ : state) {
        // The letters formed on the wheel show before the finger lifts.
        state.PauseTiming();
        hub.gc->OnSelectedLettersUpdated(words[next]);
        state.ResumeTiming();
        size_t allocationsBefore = BenchContent::AllocationsSoFar();
        auto start = Clock::now();
        hub.gc->OnWordSelected(words[next]);
        micros.push_back(MicrosSince(start));
        allocations += BenchContent::AllocationsSoFar() - allocationsBefore;
        state.PauseTiming();
        EngineLoop::Step(20);
        if (++next == words.size() - 1) {
            next = 0;
            restart();
        }
        state.ResumeTiming();
    }
    // Stays small when nothing piles up from one word to the next.
    state.counters["tweens_left"] = static_cast<double>(Tween::Count());
    // Zero once the pools, lists and tweens have warmed up.
    state.counters["allocations_per_word"] = static_cast<double>(allocations) / static_cast<double>(micros.size());
    BenchContent::ReportPercentiles(state, micros, "us");
}
BENCHMARK(BM_JudgeLevelWordDuringPlay)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
