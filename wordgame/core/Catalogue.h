#pragma once
// The scene content of the word-building game: its categories of levels, the daily puzzles and
// the manager's settings, read from "wordgame/catalogue.json". Problems are reported per item
// and the offending item is skipped.
#include <string>
#include <vector>

namespace Corvane::WordGame {

struct LevelInfo {
    std::vector<std::string> words;
};

struct CategoryInfo {
    std::string name;          // the category's key and part of its board ids
    std::string displayName;
    std::string description;
    std::string icon;          // an emoji
    std::string color;         // "#RRGGBB", the category's colour on its screens
    std::vector<LevelInfo> levelInfos;
};

struct GameSettings {
    int adLevelCompleteAmount = 3;
    int startingHints = 3;
    std::vector<CategoryInfo> categoryInfos;
    std::vector<LevelInfo> dailyPuzzles;
    std::string dailyPuzzleIcon = "📅";
    std::string dailyPuzzleDisplayName = "Teka-teki Harian";
};

struct CatalogueReadResult {
    GameSettings settings;
    std::vector<std::string> problems;
};

CatalogueReadResult ReadCatalogue(const std::string& text);
std::string WriteCatalogue(const GameSettings& settings);

}  // namespace Corvane::WordGame
