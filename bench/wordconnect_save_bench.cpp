// Saving and loading 10,000 progress records: the controller's section text both ways, and
// the hub's start-up plus quit with a save file of that size (with the memory it holds).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "common/JsonText.h"
#include "platform/SceneManager.h"
#include "shell/SaveManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/core/LevelSaveData.h"
#include "wordconnect/ui/MainGridScene.h"
#include "wordconnect_support.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// 10,000 records as a player far beyond the shipped catalogue would have them: a crossword
// record of the shipped first level's shape per id, every tenth one with a word found.
const std::string& SectionText() {
    static const std::string text = [] {
        std::string out = "{\"levels\":[";
        for (int i = 0; i < 10000; ++i) {
            if (i) out += ',';
            bool played = i % 10 == 0;
            out += "{\"id\":\"pack-" + std::to_string(i / 100) + "-level-" + std::to_string(i) + "\",\"data\":{\"found_words\":[" +
                   (played ? "\"rumah\"" : "") +
                   "],\"hint_indices\":[{\"key\":\"rumah\",\"value\":[false,false,false,false,false]},{\"key\":\"murah\","
                   "\"value\":[false,true,false,false,false]},{\"key\":\"ramu\",\"value\":[false,false,false,false]}],"
                   "\"character_grid\":[[32,32,32,32,32],[32,0,0,0,0],[32,0,0,0,0],[32,32,32,32,0],[32,0,0,0,0]],\"completed\":" +
                   (i % 3 ? "true" : "false") + ",\"extra_words\":" + std::to_string(i % 4) + "}}";
        }
        return out + "],\"coins\":500,\"game_points\":0,\"num_levels_till_ad_shown\":0}";
    }();
    return text;
}

// The controller's section as the save manager hands it over: the file checked and split into
// indexed sections, then the controller's read.
void Load(WordConnect::GameController& controller, const std::string& file) {
    std::string why;
    auto sections = Corvane::SaveManager::ReadSections(file, why);
    if (!sections) return;
    for (const auto& [id, section] : *sections) {
        JsonText::ReadIssues issues;
        controller.ParseSaveSection(section.Root(), issues, id);
    }
}

void BM_SaveRecords(benchmark::State& state, bool played) {
    std::string file = "{\"save\":" + SectionText() + "}";
    WordConnect::GameController controller;
    Load(controller, file);
    if (played)  // every record read into its fields, as after playing each level once
        for (auto& entry : controller.LevelSaveDatas()) entry.second->LoadStored();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        out.reserve(SectionText().size());
        controller.AppendSaveText(out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["records"] = static_cast<double>(controller.LevelSaveDatas().size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_SaveRecords, untouched, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveRecords, all_read, true)->Unit(benchmark::kMillisecond);

void BM_LoadRecords(benchmark::State& state) {
    std::string file = "{\"save\":" + SectionText() + "}";
    for (auto _ : state) {
        auto controller = std::make_unique<WordConnect::GameController>();
        Load(*controller, file);
        benchmark::DoNotOptimize(controller->LevelSaveDatas().size());
        state.PauseTiming();  // letting the records go is no part of a load
        controller.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond);

// The save manager's share of a load: the file checked and indexed, split into sections.
void BM_ReadSections(benchmark::State& state) {
    std::string file = "{\"save\":" + SectionText() + "}";
    for (auto _ : state) {
        std::string why;
        auto sections = Corvane::SaveManager::ReadSections(file, why);
        benchmark::DoNotOptimize(sections->size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadSections)->Unit(benchmark::kMillisecond);

size_t HeapInUse() { return mallinfo2().uordblks; }

// Engine start, the hub woken with the 10,000-record save, one frame, then the shutdown that
// writes the file again. "held_bytes": heap held by the running hub beyond an empty save's.
void BM_StartupAndQuitWithSave(benchmark::State& state, bool withSave) {
    std::string data = BenchContent::ScratchPath("wordgames-bench-save10k");
    Log::SetEcho(false);
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        if (withSave) std::ofstream(data + "/save.json") << "{\"save\":" << SectionText() << "}";
        size_t before = HeapInUse();
        state.ResumeTiming();
        std::string err;
        if (!BenchContent::StartHub(std::string(WG_SOURCE_DIR) + "/assets", data, false, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        EngineLoop::Frame();
        held = static_cast<double>(HeapInUse()) - static_cast<double>(before);
        EngineLoop::Shutdown();
        Log::Clear();
    }
    state.counters["held_bytes"] = held;
}
BENCHMARK_CAPTURE(BM_StartupAndQuitWithSave, empty, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupAndQuitWithSave, records_10000, true)->Unit(benchmark::kMillisecond);

}  // namespace
