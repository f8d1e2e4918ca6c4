// The word-search save reader on arbitrary bytes: it never throws or crashes, and a file it takes
// whole restores into a game that can judge any line and save again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "wordsearch/core/WordSearchGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace WordSearch;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = WordSearchSaveData::Read(text);
    if (!read.data) return 0;
    static const WordSearchSettings settings = [] {
        WordSearchSettings s;
        s.modeInfos = {{"Biasa", ModeInfo::SortType::Alphabetical, false, false},
                       {"Berturutan", ModeInfo::SortType::Random, false, true},
                       {"Lawan Masa", ModeInfo::SortType::Length, true, false}};
        s.difficultyInfos = {{"Mudah", 8, 8, 6, 7, 110, 8}};
        s.categoryInfos = {{"Buah", "", ""}};
        return s;
    }();
    WordSearchGame game(settings, {});
    if (!read.data->IndexProblem(3, 1, 1).empty()) return 0;
    game.ApplySave(*read.data);
    if (const auto& board = game.ActiveBoard()) {
        for (int row = -1; row <= board->rowSize; ++row)
            for (int col = -1; col <= board->columnSize; col += 3) game.OnWordSelected({0, 0}, {row, col});
    }
    game.Tick(1.0f, true);
    (void)game.ToSaveData().ToText();
    return 0;
}
