#pragma once

// Content checks for a word-connect catalogue folder. The game trusts its level
// files (distinct words, letters on the wheel, a well-formed crossword); these
// checks are how the content earns that trust before it ships.

#include <string>
#include <vector>

namespace WordConnect {

struct LevelFileReport {
    std::string id;  // empty when the file names none
    std::vector<std::string> problems;
};

// Checks the text of one level file against the level format and the board rules.
LevelFileReport ValidateLevelFile(const std::string& text);

// Checks a catalogue folder: its manifest, word file, backgrounds and every level
// file it names. Each problem reads "<file>: <level id>: <problem>" for a level
// file and "<file>: <problem>" for the others; no problems means the folder is fit
// to ship.
std::vector<std::string> ValidateCatalogue(const std::string& dir);

}  // namespace WordConnect
