#pragma once
// Checks the word-building content: the catalogue, every board file it names against the
// format and the play rules (each word on exactly one path, the paths covering every letter
// tile once), the words against the Indonesian dictionary, and the amount of content.
#include <set>
#include <string>
#include <vector>

namespace Corvane::WordGame::Tools {

// Root words of a Hunspell .dic file, lower case, affix flags removed.
std::set<std::string> ReadDictionary(const std::string& dicText);

struct ContentRules {
    int minCategories = 6;
    int minLevels = 12;
    int maxLevels = 25;
    int minDailyPuzzles = 30;
    int smallestBoard = 3;
    int largestBoard = 5;
};

// One line per problem; empty when the content folder (holding catalogue.json and
// WordGameBoardFiles/) is sound.
std::vector<std::string> ValidateContent(const std::string& contentDir, const std::set<std::string>& dictionary,
                                         const ContentRules& rules = {});

// The problems of one board file's text, as the game would read it.
std::vector<std::string> ValidateBoardText(const std::string& text, const std::string& expectedId,
                                           const std::set<std::string>* dictionary);

}  // namespace Corvane::WordGame::Tools
