#pragma once
// The records of one word-search puzzle: the letter grid and where each word lies in it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WordSearch {

struct Position {
    int row = 0;
    int col = 0;
    bool operator==(const Position&) const = default;
};

struct WordPlacement {
    std::string word;  // as placed: spaces removed
    Position startingPosition;
    int verticalDirection = 0;    // row step, -1..1
    int horizontalDirection = 0;  // column step, -1..1

    int Length() const;
    // Letter i lies at start + i * direction.
    Position CellAt(int index) const { return {startingPosition.row + index * verticalDirection,
                                               startingPosition.col + index * horizontalDirection}; }
    Position EndPosition() const { return CellAt(Length() - 1); }
};

constexpr char16_t BlankCharacter = u' ';

struct Board {
    int rowSize = 0;
    int columnSize = 0;
    std::vector<std::string> usedWords;          // as listed, spaces kept, in placement order
    std::vector<std::u16string> boardCharacters;  // [row][column]
    std::vector<std::shared_ptr<const WordPlacement>> wordPlacements;  // one per used word

    // Sizes, both word lists and the letters copied; the placements are shared.
    Board Copy() const { return *this; }
    bool Contains(Position position) const {
        return position.row >= 0 && position.col >= 0 && position.row < rowSize && position.col < columnSize;
    }
    char16_t At(Position position) const {
        return boardCharacters[static_cast<std::size_t>(position.row)][static_cast<std::size_t>(position.col)];
    }
};

struct BoardConfig {
    int rowSize = 0;
    int columnSize = 0;
    std::vector<std::string> words;
    std::vector<std::string> filterWords;
    std::string randomCharacters = "abcdefghijklmnopqrstuvwxyz";
    std::int64_t algoTimeoutInMilliseconds = 2000;
};

// Text helpers shared by the generator and the rules. Words are UTF-8; grid letters are UTF-16.
std::string RemoveSpaces(const std::string& text);
std::u16string ToUtf16(const std::string& text);
std::string ToUtf8(const std::u16string& text);
std::string ToUtf8(char16_t character);
// Letter count of a UTF-8 word (code points), which is what fits in cells.
int LetterCount(const std::string& text);

}  // namespace WordSearch
