#pragma once
// The progress of one word-building level: which words are found, the state and letter of each
// tile, and the letters revealed by hints. Saved as one object of the save file.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "wordgame/core/WordBoard.h"

namespace Corvane::WordGame {

using Json = nlohmann::ordered_json;

struct BoardState {
    enum class TileState { NotUsed = 0, Found = 1, UsedButNotFound = 2 };
    struct HintLetter {
        int wordIndex = 0;
        int letterIndex = 0;
        bool operator==(const HintLetter&) const = default;
    };

    std::string wordBoardId;
    int wordBoardSize = 0;
    std::vector<std::string> words;
    std::vector<bool> foundWords;
    std::vector<TileState> tileStates;
    std::vector<char> tileLetters;  // 0 where there is no letter
    int nextHintIndex = 0;
    std::vector<HintLetter> hintLettersShown;

    // A fresh state: nothing found, no hints, every letter tile still on the board.
    static BoardState New(const WordBoard& board);
    bool AllTilesFound() const;
    // Whether the letter box (word, letter) shows: its word is found or a hint revealed it.
    bool IsLetterShown(int wordIndex, int letterIndex) const;
};

// The fault of a state, empty when it fits: a size of 0 or less (or above the largest board),
// arrays whose lengths do not match the board, a letter missing on a tile in play, indices
// outside their lists.
std::string CheckBoardState(const BoardState& state);
// Whether a saved state still belongs to the board file it was made from.
bool StateMatchesBoard(const BoardState& state, const WordBoard& board);

Json BoardStateToJson(const BoardState& state);
// Never throws; none with the reason in `why` when the object does not fit.
std::optional<BoardState> BoardStateFromJson(const Json& object, std::string& why);

}  // namespace Corvane::WordGame
