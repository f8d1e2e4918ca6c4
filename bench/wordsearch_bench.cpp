// Word-search board generation: the time per board and the share of boards with every word placed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "wordsearch/core/BoardCreator.h"
#include "wordsearch/core/WordSearchContent.h"

namespace {

using namespace WordSearch;

// Empty lines and lines starting with '#' are dropped. A file that cannot be opened gives an empty
// list, not an error.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// A file that cannot be opened reads as empty text, so it is left to the caller's parse to notice.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string AssetsDir = std::string(WG_SOURCE_DIR) + "/assets/wordsearch/";

// The shipped settings, so the figures are those of the game's own words and filter list.
const WordSearchSettings& Shipped() {
    // Parsed once, on the first call, and shared by later ones. If the read throws, the static
    // stays uninitialised and the next call tries again.
    static const WordSearchSettings settings = [] {
        auto read = ParseSettings(ReadText(AssetsDir + "wordsearch.json"));
        if (!read.settings) throw std::runtime_error("the shipped settings cannot be read: " + read.error);
        return *read.settings;
    }();
    return settings;
}

// Joins the word files of all categories in settings order. A word listed in two categories stays
// in twice, so one board can draw it twice.
const std::vector<std::string>& Pool() {
    static const std::vector<std::string> pool = [] {
        std::vector<std::string> words;
        for (const auto& category : Shipped().categoryInfos)
            for (auto& word : ReadLines(AssetsDir + category.wordsFile)) words.push_back(word);
        return words;
    }();
    return pool;
}

// Draws words at random without putting them back. When fewer than wordCount fit the length range,
// the config holds just those that do.
BoardConfig MakeConfig(int side, int wordCount, int minLength, int maxLength, Random& random) {
    std::vector<std::string> fitting;
    for (const auto& word : Pool()) {
        // Spaces do not count towards the length, though the word goes into the config with them.
        const int length = LetterCount(RemoveSpaces(word));
        if (length >= minLength && length <= maxLength) fitting.push_back(word);
    }
    BoardConfig config;
    config.rowSize = config.columnSize = side;
    config.filterWords = Shipped().filterWords;
    config.randomCharacters = Shipped().randomCharacters;
    for (int i = 0; i < wordCount && !fitting.empty(); ++i) {
        const auto pick = random.Below(static_cast<std::uint32_t>(fitting.size()));
        config.words.push_back(fitting[pick]);
        fitting.erase(fitting.begin() + pick);
    }
    return config;
}

// Configs are built before the timed loop, so filtering the pool is not measured. The generator is
// seeded afresh on each call and then runs on through the boards, so a config that comes round
// again meets a different random state.
void GenerateBoards(benchmark::State& state, int side, int words, int minLength, int maxLength) {
    Random random(42);
    std::vector<BoardConfig> configs;
    std::vector<int> placeable;
    for (int i = 0; i < 64; ++i) {
        configs.push_back(MakeConfig(side, words, minLength, maxLength, random));
        placeable.push_back(BoardCreator::PlaceableWordCount(configs.back()));
    }
    std::size_t boards = 0;
    std::size_t complete = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        // Cycles through the 64 configs: iteration 64 is back at index 0.
        const std::size_t index = next++ % configs.size();
        auto board = BoardCreator::Generate(configs[index], random);
        benchmark::DoNotOptimize(board);
        ++boards;
        // Measured against the placeable count, not the requested one. A failed generation still
        // counts as a board, so 3 complete out of 4 gives 0.75.
        if (board && static_cast<int>(board->usedWords.size()) == placeable[index]) ++complete;
    }
    state.counters["all_placed_share"] = boards ? static_cast<double>(complete) / static_cast<double>(boards) : 0.0;
}

void BM_Generate12x12_12Words(benchmark::State& state) { GenerateBoards(state, 12, 12, 4, 9); }
void BM_Generate8x8_8Words(benchmark::State& state) { GenerateBoards(state, 8, 8, 3, 7); }
void BM_Generate12x12_20Words(benchmark::State& state) { GenerateBoards(state, 12, 20, 4, 9); }

// One word longer than both sides: it must cost nothing, not the whole time budget.
void BM_Generate12x12_WithUnfittableWord(benchmark::State& state) {
    Random random(7);
    // Eleven drawn words plus the long one make twelve, the same load as the 12-word benchmark.
    BoardConfig config = MakeConfig(12, 11, 4, 9, random);
    const std::string tooLong(18, 'k');  // longer than both sides
    config.words.push_back(tooLong);
    for (auto _ : state) benchmark::DoNotOptimize(BoardCreator::Generate(config, random));
}

}  // namespace

// Each repetition runs the function again from its fixed seed; only the aggregates over the
// repetitions are printed.
BENCHMARK(BM_Generate12x12_12Words)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Generate8x8_8Words)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Generate12x12_20Words)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Generate12x12_WithUnfittableWord)->Repetitions(3)->ReportAggregatesOnly(true);
