// Word-building: making a 5x5 board, and saving after a change with 200 board states.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "BoardGenerator.h"
#include "platform/Application.h"
#include "wordgame/GameManager.h"
#include "wordgame/core/GameRules.h"

namespace {

using namespace Corvane::WordGame;
using namespace Corvane::WordGame::Tools;

const std::vector<std::string> kPool{"kucing", "anjing", "ayam",  "bebek",  "sapi",   "kambing", "kuda",  "ikan",
                                     "burung", "gajah",  "harimau", "singa", "rusa",  "kera",    "ular",  "tikus",
                                     "kelinci", "semut", "lebah", "katak",  "buaya",  "zebra",   "unta",  "domba",
                                     "kerbau", "badak",  "beruang", "elang", "merpati", "penyu", "angsa"};

// A new seed every iteration; the median of single boards is the figure that counts.
void BM_Generate5x5Board(benchmark::State& state) {
    BoardRequest request;
    request.id = "Bench_0";
    request.size = 5;
    request.minWords = 4;
    request.maxWords = 6;
    request.pool = kPool;
    std::vector<double> millis;
    uint64_t seed = 1;
    for (auto _ : state) {
        SeededRandom random(seed++);
        const auto start = std::chrono::steady_clock::now();
        auto board = GenerateBoard(request, random);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(board);
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p90_ms"] = millis[millis.size() * 9 / 10];
}
BENCHMARK(BM_Generate5x5Board)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Keeps the text, or hands it to the game's own file store.
struct CountingStore : SaveStore {
    std::unique_ptr<FileSaveStore> file;
    bool flushEveryWrite = false;
    std::string last;
    std::optional<std::string> Read() override { return std::nullopt; }
    bool Write(const std::string& text, std::string& error) override {
        if (!file) {
            last = text;
            return true;
        }
        const bool written = file->Write(text, error);
        if (flushEveryWrite) file->FlushToDisk();
        return written;
    }
    std::string KeepAside() override { return {}; }
};

// A player with 200 boards in progress, each 5x5 with a found word and a hint.
std::unique_ptr<GameRules> PlayerWith200Boards(CountingStore& store) {
    GameSettings settings;
    CategoryInfo category;
    category.name = "Bench";
    category.levelInfos.assign(200, LevelInfo{{"kucing", "ayam"}});
    settings.categoryInfos.push_back(category);
    settings.startingHints = 1000;
    BoardRequest request;
    request.size = 5;
    request.pool = kPool;
    SeededRandom random(7);
    const WordBoard board = *GenerateBoard(request, random);
    auto rules = std::make_unique<GameRules>(
        settings,
        [board](const std::string& path) -> std::optional<std::string> {
            WordBoard copy = board;
            copy.id = path.substr(path.find('/') + 1);
            return FormatWordBoard(copy);
        },
        store, [](int low, int) { return low; }, nullptr);
    rules->Load();
    return rules;
}

void BM_SaveAfterAChange_200States(benchmark::State& state) {
    CountingStore store;
    const std::string path = (std::filesystem::temp_directory_path() / "wordgame_bench_save.dat").string();
    auto rules = PlayerWith200Boards(store);
    for (int level = 0; level < 200; ++level) {
        rules->StartLevel("Bench", level);
        rules->DisplayNextHint();
    }
    if (rules->SavedBoardStates().size() != 200) state.SkipWithError("the bench boards did not load");
    if (state.range(0) >= 1) store.file = std::make_unique<FileSaveStore>(path);
    store.flushEveryWrite = state.range(0) == 2;
    for (auto _ : state) rules->AddHint();  // one change, one whole save
    state.counters["bytes"] = static_cast<double>(WriteSaveText(rules->Snapshot()).size());
    std::filesystem::remove(path);
}
// 0: building the text; 1: as the game saves after a change (a new file renamed over the old);
// 2: flushed to disk as well, as at the pause.
BENCHMARK(BM_SaveAfterAChange_200States)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
