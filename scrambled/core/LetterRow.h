#pragma once
// The letter grid as the rules see it: the tiles a word is laid out as, the scramble of the grid's
// children, the row as it reads, and the exchange of two tiles.
#include <optional>
#include <string>
#include <vector>

#include "scrambled/core/RandomSource.h"

namespace ScrambledWordGame {

// The texts of the tiles for a word: one per character in letter mode (wordsInSentence <= 1, a
// space is a tile of " "), one per space-separated run in whole-word mode (two spaces in a row
// give an empty tile).
std::vector<std::string> TileTexts(const std::string& word, int wordsInSentence);
// The answer as the tiles spell it: the word itself in letter mode, the words joined without
// spaces in whole-word mode.
std::string AnswerOf(const std::string& word, int wordsInSentence);
// Cell width of the letter grid in whole-word mode: answer length x 50 / words, as integers.
int WholeWordCellWidth(const std::string& answer, int wordsInSentence);

// One child of the letter grid: a tile, or the hidden template.
struct RowCell {
    std::string text;
    bool visible = true;
};

// The word the row spells: visible texts in child order, an empty text read as " ".
std::string ReadRow(const std::vector<RowCell>& cells);

// The scrambled child order as a permutation of the current one: entry k names the child that
// ends at position k. Each child in turn, by its position at that moment, goes to the front when
// a uniform draw is above 0.5, else to the back.
std::vector<size_t> ScrambleOrder(size_t childCount, RandomSource& random);
template <typename T>
std::vector<T> Reordered(const std::vector<T>& items, const std::vector<size_t>& order) {
    std::vector<T> out;
    out.reserve(order.size());
    for (size_t index : order) out.push_back(items[index]);
    return out;
}

// When a scramble happens to spell the answer, the first visible child moves to the back: the
// position to move, if any.
std::optional<size_t> SolvedGuardMove(const std::vector<RowCell>& cells, const std::string& answer);

// Exchanges two children's positions; every other child keeps its place.
template <typename T>
void ExchangeChildren(std::vector<T>& children, size_t first, size_t second) {
    if (first < children.size() && second < children.size()) std::swap(children[first], children[second]);
}

}  // namespace ScrambledWordGame
