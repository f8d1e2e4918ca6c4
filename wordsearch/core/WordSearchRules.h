#pragma once
// The word-search game's settings records and the rules that need no state: cleaning a category's
// word file, choosing a puzzle's words, ordering the list shown to the player and judging a line.
#include <optional>
#include <string>
#include <vector>

#include "wordsearch/core/Board.h"
#include "wordsearch/core/Log.h"
#include "wordsearch/core/Random.h"

namespace WordSearch {

struct ModeInfo {
    enum class SortType { Random = 0, Alphabetical = 1, Length = 2 };
    std::string modeName;
    SortType sortType = SortType::Random;
    bool isTimed = false;
    bool isSequential = false;
};

struct DifficultyInfo {
    std::string difficultyName;
    int boardRowSize = 0;
    int boardColumnSize = 0;
    int maxWords = 0;
    int maxWordLength = 0;
    float timedModeStartTime = 0;
    float timedModeFoundBouns = 0;
};

struct CategoryInfo {
    std::string categoryName;
    std::string categoryIcon;  // picture path under the game's assets
    std::string wordsFile;     // word file path under the game's assets
};

enum class BoardState { None = 0, Generating = 1, BoardActive = 2, Completed = 3, TimesUp = 4 };

constexpr int WordLengthChoiceDivider = 3;

// Splits a word file into its words: carriage returns removed, white space trimmed, empty lines,
// duplicates (the last occurrence stays), words longer than `longestWordLength` and words holding a
// filter word dropped, each drop but the empty line with its warning.
std::vector<std::string> CleanCategoryWords(const std::string& categoryName, const std::string& wordsFileText,
                                            int longestWordLength, const std::vector<std::string>& filterWords,
                                            const LogSink& log);

// Picks at most `maxWords` words no longer than `maxWordLength`, taking more of the shorter ones.
std::vector<std::string> ChooseWords(const std::vector<std::string>& categoryWords, const DifficultyInfo& difficulty,
                                     Random& random);

// Orders a delivered board's used words (and their placements with them) for the word list.
void SortUsedWords(Board& board, ModeInfo::SortType sortType, Random& random);

// The letters from `start` to `end` in reading order, or none when the line is not straight
// (across, down or diagonal) or either end lies outside the board.
std::optional<std::string> ReadLine(const Board& board, Position start, Position end);

std::string ToLower(const std::string& text);
std::string ToUpper(const std::string& text);
// Fills "{0}", "{1}"... with the values, as the player's texts are written.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& values);
// The whole file, or none when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace WordSearch
