#pragma once
// Checks of the level content: each finding names the level, the entry and the fault. A level
// with findings may be unsolvable (an empty list, a one-tile word, a double space in whole-word
// mode), ask a word that is not Indonesian, or carry entries it can never ask.
#include <functional>
#include <string>
#include <vector>

#include "scrambled/core/LevelContent.h"

namespace ScrambledWordGame {

using WordCheck = std::function<bool(const std::string& lowerCaseWord)>;

std::vector<std::string> ValidateLevel(const LevelContent& level, const WordCheck& inDictionary);
// Every level 1..levelCount once and valid; at least half the entries with a picture; levels
// with hints at the start and levels with the hint button.
std::vector<std::string> ValidateCatalogue(const LevelCatalogue& catalogue, const WordCheck& inDictionary,
                                           int levelCount);

// Root words of a Hunspell .dic file: the first line is the count, affix flags follow a '/'.
std::vector<std::string> HunspellWords(const std::string& dicText);

}  // namespace ScrambledWordGame
