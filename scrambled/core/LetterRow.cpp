/*
 * Lays a word out as tiles, shuffles the grid's children and reads the row back for comparison
 * with the answer. TileTexts and AnswerOf need the same wordsInSentence, or the row cannot be
 * matched to the answer.
 */
#include "scrambled/core/LetterRow.h"

#include <algorithm>
#include <numeric>

#include "scrambled/core/WordWithHints.h"

namespace ScrambledWordGame {

std::vector<std::string> TileTexts(const std::string& word, int wordsInSentence) {
    std::vector<std::string> tiles;
    if (wordsInSentence <= 1) return SplitCharacters(word);
    size_t i = 0;
    while (i < word.size()) {
        size_t space = word.find(' ', i);
        size_t end = space == std::string::npos ? word.size() : space;
        tiles.push_back(word.substr(i, end - i));
        i = end + 1;
    }
    return tiles;
}

// An empty tile adds nothing here but reads as a space in ReadRow, so "A  B" has the answer "AB"
// while its tiles in order read "A B".
std::string AnswerOf(const std::string& word, int wordsInSentence) {
    if (wordsInSentence <= 1) return word;
    std::string joined;
    for (const std::string& tile : TileTexts(word, wordsInSentence)) joined += tile;
    return joined;
}

int WholeWordCellWidth(const std::string& answer, int wordsInSentence) {
    if (wordsInSentence <= 0) return 0;
    return Utf16Length(answer) * 50 / wordsInSentence;
}

std::string ReadRow(const std::vector<RowCell>& cells) {
    std::string row;
    for (const RowCell& cell : cells)
        if (cell.visible) row += cell.text.empty() ? std::string(" ") : cell.text;
    return row;
}

// With three children and draws 0.9, 0.2, 0.7 the order goes 012, 021, 102: child 1 is moved twice
// and child 2 is never picked.
std::vector<size_t> ScrambleOrder(size_t childCount, RandomSource& random) {
    std::vector<size_t> order(childCount);
    std::iota(order.begin(), order.end(), size_t{0});
    for (size_t k = 0; k < childCount; ++k) {
        size_t child = order[k];
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(k));
        if (random.Value() > 0.5f) order.insert(order.begin(), child);
        else order.push_back(child);
    }
    return order;
}

std::optional<size_t> SolvedGuardMove(const std::vector<RowCell>& cells, const std::string& answer) {
    if (ReadRow(cells) != answer) return std::nullopt;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].visible) return i;
    return std::nullopt;
}

}  // namespace ScrambledWordGame
