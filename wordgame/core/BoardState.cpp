/*
 * Creates, queries and validates the saved progress of one word board. A state starts either in
 * New, from a board, or in BoardStateFromJson, which checks the type of each field while copying
 * and then passes the result to CheckBoardState for the rules that span several fields.
 * StateMatchesBoard compares a state with a board and indexes the tile arrays without testing
 * their lengths, so the state should have passed CheckBoardState first. Failures are reported as
 * phrases about the state, such as "it has no words", not as exceptions.
 */
#include "wordgame/core/BoardState.h"

#include "wordgame/core/SaveFile.h"

#include <algorithm>
#include <limits>

namespace Corvane::WordGame {

// Builds the state of an untouched board. Tile letters and states are pushed in the order of
// board.wordTiles, so one index addresses the same tile in all three.
BoardState BoardState::New(const WordBoard& board) {
    BoardState state;
    state.wordBoardId = board.id;
    state.wordBoardSize = board.size;
    state.words = board.words;
    state.foundWords.assign(board.words.size(), false);
    for (const WordBoard::WordTile& tile : board.wordTiles) {
        // A blank tile stores letter 0, which CheckBoardState accepts only for tiles marked
        // NotUsed.
        state.tileLetters.push_back(tile.hasLetter ? tile.letter : 0);
        state.tileStates.push_back(tile.hasLetter ? TileState::UsedButNotFound : TileState::NotUsed);
    }
    return state;
}

bool BoardState::AllTilesFound() const {
    // Unused tiles do not count against completion, and an empty tile list counts as all found.
    return std::none_of(tileStates.begin(), tileStates.end(),
                        [](TileState s) { return s == TileState::UsedButNotFound; });
}

bool BoardState::IsLetterShown(int wordIndex, int letterIndex) const {
    if (wordIndex < 0 || static_cast<size_t>(wordIndex) >= words.size()) return false;
    // Every letter of a found word is shown, without looking at letterIndex. This lookup relies on
    // foundWords being as long as words.
    if (foundWords[static_cast<size_t>(wordIndex)]) return true;
    return std::find(hintLettersShown.begin(), hintLettersShown.end(), HintLetter{wordIndex, letterIndex}) !=
           hintLettersShown.end();
}

// Returns an empty string for a consistent state, otherwise the first problem met. The order
// matters: sizes and counts are settled before later checks use them as bounds for indexing.
std::string CheckBoardState(const BoardState& state) {
    if (!IsPlainBoardId(state.wordBoardId)) return "its board id \"" + state.wordBoardId + "\" is not a plain name";
    if (state.wordBoardSize < 1 || state.wordBoardSize > kMaxBoardSize)
        return "its board size " + std::to_string(state.wordBoardSize) + " is outside 1 to " +
               std::to_string(kMaxBoardSize);
    // The multiplication is done in int, so the size limit above has to come first. A board of
    // size 5 needs 25 states and 25 letters.
    const size_t tiles = static_cast<size_t>(state.wordBoardSize * state.wordBoardSize);
    if (state.tileStates.size() != tiles || state.tileLetters.size() != tiles)
        return "it has " + std::to_string(state.tileStates.size()) + " tile states and " +
               std::to_string(state.tileLetters.size()) + " tile letters for a board of " + std::to_string(tiles) +
               " tiles";
    if (state.words.empty()) return "it has no words";
    if (state.foundWords.size() != state.words.size())
        return "it has " + std::to_string(state.foundWords.size()) + " found flags for " +
               std::to_string(state.words.size()) + " words";
    for (size_t i = 0; i < state.words.size(); ++i)
        if (state.words[i].empty()) return "its word " + std::to_string(i) + " is empty";
    for (size_t t = 0; t < tiles; ++t) {
        const bool inPlay = state.tileStates[t] != BoardState::TileState::NotUsed;
        if (inPlay && state.tileLetters[t] == 0) return "its tile " + std::to_string(t) + " is in play without a letter";
    }
    // The index must name an existing word: with 4 words, 0 to 3 are accepted. Since an empty word
    // list was refused earlier, 0 is valid for every state that gets here.
    if (state.nextHintIndex < 0 || static_cast<size_t>(state.nextHintIndex) >= state.words.size())
        return "its next hint index " + std::to_string(state.nextHintIndex) + " is outside its " +
               std::to_string(state.words.size()) + " words";
    // Both indices count from 0. If word 0 is "CAT", the hint 0,2 is accepted and 0,3 refused; the
    // word index is tested first because it selects the word whose length bounds the letter.
    for (const BoardState::HintLetter& hint : state.hintLettersShown) {
        if (hint.wordIndex < 0 || static_cast<size_t>(hint.wordIndex) >= state.words.size() || hint.letterIndex < 0 ||
            static_cast<size_t>(hint.letterIndex) >= state.words[static_cast<size_t>(hint.wordIndex)].size())
            return "its hinted letter " + std::to_string(hint.wordIndex) + "," + std::to_string(hint.letterIndex) +
                   " is outside its words";
    }
    return {};
}

// Tells whether saved progress still belongs to this board's content. Found words and hints are
// ignored, since they differ between plays of the same board.
bool StateMatchesBoard(const BoardState& state, const WordBoard& board) {
    if (state.wordBoardId != board.id || state.wordBoardSize != board.size || state.words != board.words) return false;
    for (size_t t = 0; t < board.wordTiles.size(); ++t) {
        const WordBoard::WordTile& tile = board.wordTiles[t];
        // Any state except NotUsed means in play, so a tile matches whether or not it has been
        // found. Letters are compared only for tiles in play.
        const bool inPlay = state.tileStates[t] != BoardState::TileState::NotUsed;
        if (inPlay != tile.hasLetter || (inPlay && state.tileLetters[t] != tile.letter)) return false;
    }
    return true;
}

// Goes through the text form, so the object has exactly the fields that BoardStateText writes.
Json BoardStateToJson(const BoardState& state) { return Json::parse(BoardStateText(state)); }

namespace {

// A missing key reads as its empty value; a key of the wrong type does not fit.
bool ReadInt(const Json& object, const char* key, int& out, std::string& why) {
    auto it = object.find(key);
    if (it == object.end()) {
        // Zero suits a missing nextHintIndex, but a missing wordBoardSize is then refused by the
        // range check in BoardStateFromJson.
        out = 0;
        return true;
    }
    // The value is compared at 64 bits before narrowing, so 2147483648 is refused instead of
    // wrapping to a negative int. A number written as 3.0 is a float in JSON terms and is refused
    // as well.
    if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int>::min() ||
        it->get<int64_t>() > std::numeric_limits<int>::max()) {
        why = std::string("\"") + key + "\" is not a 32-bit integer";
        return false;
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
}

// The result points into object, or to a shared empty array when the key is missing, so it must
// not outlive object. It is null only when ok is false.
const Json* ReadArray(const Json& object, const char* key, std::string& why, bool& ok) {
    static const Json empty = Json::array();
    ok = true;
    auto it = object.find(key);
    if (it == object.end()) return &empty;
    if (!it->is_array()) {
        why = std::string("\"") + key + "\" is not an array";
        ok = false;
        return nullptr;
    }
    return &*it;
}

bool ParseHintLetter(const std::string& text, BoardState::HintLetter& hint) {
    size_t comma = text.find(',');
    // Each side may have at most 9 digits, and 999999999 fits an int, so the stoi calls below
    // cannot overflow. In "12,3" the comma is at 2 and the size is 4, giving word 12 and letter 3.
    if (comma == std::string::npos || comma == 0 || comma + 1 >= text.size() || comma > 9 || text.size() - comma > 10)
        return false;
    auto digits = [](const std::string& part) {
        // Only plain digits pass, which rules out signs and spaces that stoi would accept. It also
        // refuses "1,2,3", whose second part is "2,3".
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string word = text.substr(0, comma), letter = text.substr(comma + 1);
    if (!digits(word) || !digits(letter)) return false;
    hint.wordIndex = std::stoi(word);
    hint.letterIndex = std::stoi(letter);
    return true;
}

}  // namespace

// On failure the result is empty and why holds the reason; on success why is left empty. Missing
// keys pass the reading steps, and whether the state can do without them is decided by the later
// checks.
std::optional<BoardState> BoardStateFromJson(const Json& object, std::string& why) {
    if (!object.is_object()) {
        why = "it is not an object";
        return std::nullopt;
    }
    BoardState state;
    auto id = object.find("wordBoardId");
    if (id != object.end() && !id->is_string()) {
        why = "\"wordBoardId\" is not a string";
        return std::nullopt;
    }
    // An absent id leaves the default in place, to be judged by CheckBoardState.
    if (id != object.end()) state.wordBoardId = id->get<std::string>();
    if (!ReadInt(object, "wordBoardSize", state.wordBoardSize, why)) return std::nullopt;
    if (!ReadInt(object, "nextHintIndex", state.nextHintIndex, why)) return std::nullopt;
    // Lengths are checked before anything is copied, so a hostile size costs nothing.
    if (state.wordBoardSize < 1 || state.wordBoardSize > kMaxBoardSize) {
        why = "its board size " + std::to_string(state.wordBoardSize) + " is outside 1 to " +
              std::to_string(kMaxBoardSize);
        return std::nullopt;
    }
    bool ok = true;
    const Json* words = ReadArray(object, "words", why, ok);
    if (!ok) return std::nullopt;
    for (const Json& word : *words) {
        if (!word.is_string()) {
            why = "\"words\" holds something that is not a string";
            return std::nullopt;
        }
        state.words.push_back(word.get<std::string>());
    }
    const Json* found = ReadArray(object, "foundWords", why, ok);
    if (!ok) return std::nullopt;
    for (const Json& flag : *found) {
        if (!flag.is_boolean()) {
            why = "\"foundWords\" holds something that is not a flag";
            return std::nullopt;
        }
        state.foundWords.push_back(flag.get<bool>());
    }
    const Json* tileStates = ReadArray(object, "tileStates", why, ok);
    if (!ok) return std::nullopt;
    for (const Json& value : *tileStates) {
        // The range is tested before the cast, because converting to the enum would not reject a
        // number that names no state.
        if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 2) {
            why = "\"tileStates\" holds something that is not 0, 1 or 2";
            return std::nullopt;
        }
        state.tileStates.push_back(static_cast<BoardState::TileState>(value.get<int>()));
    }
    const Json* letters = ReadArray(object, "tileLetters", why, ok);
    if (!ok) return std::nullopt;
    for (const Json& value : *letters) {
        // The size counts bytes, so a letter that takes two bytes in UTF-8, such as "É", does not
        // fit.
        if (!value.is_string() || value.get_ref<const std::string&>().size() != 1) {
            why = "\"tileLetters\" holds something that is not a one-character string";
            return std::nullopt;
        }
        state.tileLetters.push_back(value.get_ref<const std::string&>()[0]);
    }
    const Json* hints = ReadArray(object, "hintLetters", why, ok);
    if (!ok) return std::nullopt;
    for (const Json& value : *hints) {
        BoardState::HintLetter hint;
        if (!value.is_string() || !ParseHintLetter(value.get<std::string>(), hint)) {
            why = "\"hintLetters\" holds something that is not \"word,letter\"";
            return std::nullopt;
        }
        state.hintLettersShown.push_back(hint);
    }
    // The loops above judge entries one at a time; lengths and indices can be compared only now
    // that every array is read. Three valid tile states on a board of size 2 get this far and are
    // refused here, as 4 are needed.
    why = CheckBoardState(state);
    if (!why.empty()) return std::nullopt;
    return state;
}

}  // namespace Corvane::WordGame
