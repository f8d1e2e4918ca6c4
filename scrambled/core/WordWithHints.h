#pragma once
// One entry of a level's word list, the unit count by which a level picks its word, and the
// list shuffle.
#include <optional>
#include <string>
#include <vector>

#include "scrambled/core/RandomSource.h"

namespace ScrambledWordGame {

struct WordWithHints {
    std::string word;                      // one word, or words separated by single spaces
    std::string textHint;                  // empty: no text hint
    std::optional<std::string> imageHint;  // a picture reference (an emoji glyph); none: no picture
};

// Length in UTF-16 code units, which is how the game counts characters.
int Utf16Length(const std::string& utf8);
// The characters of a text, one UTF-8 sequence each.
std::vector<std::string> SplitCharacters(const std::string& utf8);

// Words of a sentence when it is played in whole-word mode, else the character count.
int UnitCount(const std::string& word, bool mixWholeSentences);
// 1 for an entry played letter by letter; the number of words for a sentence in whole-word mode.
int WordsInSentence(const std::string& word, bool mixWholeSentences);

// Forward Fisher-Yates: for i = 0..n-1 exchange entry i with a uniform r in [i, n).
void ShuffleWords(std::vector<WordWithHints>& words, RandomSource& random);

// The smallest unit count of the non-empty entries; 10000 when there is none.
int ShortestUnitCount(const std::vector<WordWithHints>& words, bool mixWholeSentences);

struct ChosenEntry {
    size_t index = 0;
    int wordsInSentence = 1;
};
// The first entry whose unit count is lettersCount, if any.
std::optional<ChosenEntry> ChooseEntry(const std::vector<WordWithHints>& words, int lettersCount,
                                       bool mixWholeSentences);

}  // namespace ScrambledWordGame
