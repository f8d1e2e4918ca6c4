#pragma once
// The word-search save file "save_data.json": the menu choices, the puzzle being played and the
// advert counter. Reading never throws; a file that does not fit together says why.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "wordsearch/core/Board.h"
#include "wordsearch/core/WordSearchRules.h"

namespace WordSearch {

struct WordSearchSaveData {
    int SelectedModeIndex = -1;
    int SelectedDifficultyIndex = -1;
    int ActiveModeIndex = -1;
    int ActiveDifficultyIndex = -1;
    int ActiveCategoryIndex = -1;
    BoardState ActiveBoardState = BoardState::None;
    int ActiveSeqIndex = 0;
    float TimeLeft = 0;
    int LevelsToStartBeforeAd = 0;
    std::vector<std::string> FoundWords;
    std::optional<Board> ActiveBoard;

    nlohmann::ordered_json ToJson() const;
    std::string ToText() const;

    // A missing key reads as 0, false, an empty text or an empty list.
    static struct WordSearchSaveRead Read(const std::string& text);

    // Why the puzzle part does not hold together (rows of the wrong length, a placement off the
    // board or not spelling its word, a sequence index past the words, a found word not on the
    // board...); empty when it does.
    std::string PuzzleProblem() const;
    // Why an index names no record of its list; empty when every set index fits.
    std::string IndexProblem(std::size_t modeCount, std::size_t difficultyCount, std::size_t categoryCount) const;
};

struct WordSearchSaveRead {
    std::optional<WordSearchSaveData> data;  // none when the text is not a readable save
    std::string error;                       // why not; empty when read
};

nlohmann::ordered_json BoardToJson(const Board& board);

// Writes `text` to a temporary file beside `path`, flushes it and renames it over `path`, so a
// crash leaves the old file or the new one whole. Empty on success, else what failed.
std::string WriteFileAtomically(const std::string& path, const std::string& text);
// Moves an unreadable file aside as `path`.corrupt-<n>; returns the new path, empty when it failed.
std::string KeepFileAside(const std::string& path);

}  // namespace WordSearch
