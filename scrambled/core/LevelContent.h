#pragma once
// The content of the 50 level scenes, one catalogue file: each level's list and settings.
// Reading never throws: a damaged level or field is reported and replaced by its default.
#include <map>
#include <string>
#include <vector>

#include "scrambled/core/StageProgress.h"
#include "scrambled/core/WordWithHints.h"

namespace ScrambledWordGame {

struct LevelContent {
    int level = 0;
    float time = kDefaultLevelTime;
    float bonusPerLevel = 100;
    bool randomizeList = true;
    bool mixWholeSentences = false;
    // A plain list (the words only) rather than words with hints.
    bool plainWords = false;
    bool showHintAtStart = false;
    float hintBonusLoss = 0.5f;
    std::vector<WordWithHints> words;
};

struct LevelCatalogue {
    std::map<int, LevelContent> levels;
    // What was wrong, one line each, naming the level and the field.
    std::vector<std::string> problems;
    const LevelContent* Find(int level) const {
        auto it = levels.find(level);
        return it == levels.end() ? nullptr : &it->second;
    }
};

LevelCatalogue ReadLevelCatalogue(const std::string& jsonText);
std::string WriteLevelCatalogue(const LevelCatalogue& catalogue);

}  // namespace ScrambledWordGame
