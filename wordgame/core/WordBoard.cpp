/*
 * Reads and writes the text of a board and searches it for paths of touching tiles that spell a
 * word. ParseWordBoard checks the cheap things first, so the path search runs only on a board
 * whose size, tiles and letters already agree. The searches work on a LetterGrid and go through
 * SearchPaths, which guards the input before PathSearch walks the tiles depth first. Parsing asks
 * for at least one path per word, while CheckBoardPlayable is stricter and also wants that path to
 * be the only one and to share no tile.
 */
#include "wordgame/core/WordBoard.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Corvane::WordGame {

// Blanks are replaced after joining: "Big Cats" with index 3 gives "Big_Cats_3".
std::string FormatBoardId(const std::string& category, int index) {
    std::string id = category + "_" + std::to_string(index);
    std::replace(id.begin(), id.end(), ' ', '_');
    return id;
}

bool IsPlainBoardId(const std::string& id) {
    if (id.empty() || id.size() > 200 || id.find("..") != std::string::npos) return false;
    return std::none_of(id.begin(), id.end(), [](char c) {
        // The cast keeps bytes above 0x7f, as in UTF-8 names, from counting as control characters
        // where char is signed.
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

std::string BoardResourcePath(const std::string& boardId) { return "WordGameBoardFiles/" + boardId; }

namespace {

// Empty parts are kept: "a__b" split at '_' gives "a", "" and "b", and empty text gives one empty
// part. ParseWordBoard relies on this to notice doubled separators.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// Comma and underscore are excluded because they separate the fields and the words; other
// printable ASCII except the blank passes, digits included.
bool IsWordLetter(char c) {
    return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f && c != ',' && c != '_';
}

}  // namespace

std::optional<WordBoard> ParseWordBoard(const std::string& rawText, std::string& why) {
    // Trailing line ends and blanks must go first, or they would count towards the length of the
    // tile field.
    std::string text = rawText;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    std::vector<std::string> fields = Split(text, ',');
    if (fields.size() != 4) {
        why = "has " + std::to_string(fields.size()) + " comma-separated fields instead of 4";
        return std::nullopt;
    }
    WordBoard board;
    board.id = fields[0];
    if (!IsPlainBoardId(board.id)) {
        why = "has the board id \"" + board.id + "\", which is not a plain name";
        return std::nullopt;
    }
    const std::string& sizeText = fields[1];
    auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), board.size);
    // from_chars stops at the first character it cannot use, so comparing the end pointer refuses
    // "5x", which would otherwise read as 5.
    if (error != std::errc() || end != sizeText.data() + sizeText.size() || sizeText.empty()) {
        why = "has the size \"" + sizeText + "\", which is not a decimal integer";
        return std::nullopt;
    }
    if (board.size < 1 || board.size > kMaxBoardSize) {
        why = "has the size " + std::to_string(board.size) + " (1 to " + std::to_string(kMaxBoardSize) + " allowed)";
        return std::nullopt;
    }
    // The size is limited before it is squared, so there are at most 64 tiles. Size 4 gives 16
    // tiles and needs 48 characters.
    const size_t tileCount = static_cast<size_t>(board.size) * static_cast<size_t>(board.size);
    if (fields[3].size() != tileCount * 3) {
        why = "has a tile field of " + std::to_string(fields[3].size()) + " characters; size " +
              std::to_string(board.size) + " needs " + std::to_string(tileCount * 3);
        return std::nullopt;
    }
    if (fields[2].empty()) {
        why = "has no words";
        return std::nullopt;
    }
    board.words = Split(fields[2], '_');
    for (size_t i = 0; i < board.words.size(); ++i) {
        const std::string& word = board.words[i];
        if (word.empty() || !std::all_of(word.begin(), word.end(), IsWordLetter)) {
            why = "has an empty word or one with a character that cannot be a letter (word " + std::to_string(i + 1) + ")";
            return std::nullopt;
        }
        // Looks only at the words before this one; reaching the end of that range means no earlier
        // word is equal.
        if (std::find(board.words.begin(), board.words.begin() + static_cast<long>(i), word) !=
            board.words.begin() + static_cast<long>(i)) {
            why = "lists the word \"" + word + "\" twice";
            return std::nullopt;
        }
    }
    std::string tileLetters;
    for (size_t t = 0; t < tileCount; ++t) {
        WordBoard::WordTile tile;
        // Anything but '1' reads as no. Without a letter flag the third character is ignored and
        // letter stays 0.
        tile.used = fields[3][t * 3] == '1';
        tile.hasLetter = fields[3][t * 3 + 1] == '1';
        if (tile.hasLetter) {
            tile.letter = fields[3][t * 3 + 2];
            if (!IsWordLetter(tile.letter)) {
                why = "has tile " + std::to_string(t) + " with a character that cannot be a letter";
                return std::nullopt;
            }
            tileLetters += tile.letter;
        }
        board.wordTiles.push_back(tile);
    }
    // Sorting both sides compares the letters with their counts, whatever their order: words CAT
    // and TO match tiles T, A, C, O, T, as both sort to ACOTT.
    std::string wordLetters;
    for (const std::string& word : board.words) wordLetters += word;
    std::sort(tileLetters.begin(), tileLetters.end());
    std::sort(wordLetters.begin(), wordLetters.end());
    if (tileLetters != wordLetters) {
        why = "has words whose letters are not the board's letters (" + std::to_string(wordLetters.size()) +
              " letters in the words, " + std::to_string(tileLetters.size()) + " on the tiles)";
        return std::nullopt;
    }
    const LetterGrid grid = LetterGrid::Of(board);
    for (const std::string& word : board.words) {
        // The limit of 1 ends the search at the first path, as only its existence matters here.
        if (FindWordPaths(grid, word, 1).empty()) {
            why = "has the word \"" + word + "\", which its tiles cannot spell along neighbouring tiles";
            return std::nullopt;
        }
    }
    return board;
}

std::string FormatWordBoard(const WordBoard& board) {
    std::string text = board.id + "," + std::to_string(board.size) + ",";
    for (size_t i = 0; i < board.words.size(); ++i) text += (i ? "_" : "") + board.words[i];
    text += ",";
    for (const WordBoard::WordTile& tile : board.wordTiles) {
        text += tile.used ? '1' : '0';
        text += tile.hasLetter ? '1' : '0';
        // The '-' keeps three characters per tile, and unlike a blank it is not trimmed from the
        // end when the text is parsed again.
        text += tile.hasLetter ? tile.letter : '-';
    }
    return text;
}

// Rows and columns are compared apart, so tiles across an edge do not touch: at size 4, tiles 3
// and 4 lie in columns 3 and 0. No upper bound is checked; the caller must pass tiles of the
// board.
bool AreNeighbourTiles(int i, int j, int size) {
    if (size <= 0 || i < 0 || j < 0 || i == j) return false;
    return std::abs(i / size - j / size) <= 1 && std::abs(i % size - j % size) < 2;
}

LetterGrid LetterGrid::Of(const WordBoard& board) {
    LetterGrid grid;
    grid.size = board.size;
    for (const WordBoard::WordTile& tile : board.wordTiles) grid.letters.push_back(tile.hasLetter ? tile.letter : 0);
    return grid;
}

namespace {

// State of one search for one word. path holds the tiles up to the current depth, and usedMask has
// a bit for each earlier tile on it, so no tile is used twice. It refers to the grid and the word,
// which must outlive it.
struct PathSearch {
    const LetterGrid& grid;
    const std::string& word;
    size_t limit;
    std::vector<std::vector<int>>* found;  // null: only count
    size_t count = 0;
    std::array<int, kMaxBoardSize * kMaxBoardSize> path{};
    uint64_t usedMask = 0;

    bool Full() const { return limit != 0 && count >= limit; }

    void Extend(int tile, size_t depth) {
        path[depth] = tile;
        // The last letter ends the path before its tile is marked, so there is no bit to clear on
        // this return.
        if (depth + 1 == word.size()) {
            ++count;
            if (found) found->emplace_back(path.begin(), path.begin() + static_cast<long>(depth + 1));
            return;
        }
        usedMask |= uint64_t{1} << tile;
        const int size = grid.size;
        const int row = tile / size, column = tile % size;
        // Testing Full() in the loop conditions ends the search at the limit, while each level
        // still reaches the line that clears its bit.
        for (int dr = -1; dr <= 1 && !Full(); ++dr) {
            for (int dc = -1; dc <= 1 && !Full(); ++dc) {
                const int r = row + dr, c = column + dc;
                // Bounds are tested on row and column, not on the index: at size 4, row 1 with
                // column -1 would give index 3, a real tile of the row above.
                if ((dr == 0 && dc == 0) || r < 0 || c < 0 || r >= size || c >= size) continue;
                const int next = r * size + c;
                if ((usedMask >> next) & 1) continue;
                if (grid.letters[static_cast<size_t>(next)] != word[depth + 1]) continue;
                Extend(next, depth + 1);
            }
        }
        // Frees the tile again, so that other paths may pass through it.
        usedMask &= ~(uint64_t{1} << tile);
    }
};

}  // namespace

namespace {

size_t SearchPaths(const LetterGrid& grid, const std::string& word, size_t limit, std::vector<std::vector<int>>* found) {
    // These checks protect Extend, which divides by the size, shifts by the tile index and writes
    // path[depth] unchecked. A word longer than the tile count cannot fit, as each tile serves
    // once.
    if (word.empty() || grid.size < 1 || grid.size > kMaxBoardSize ||
        grid.letters.size() != static_cast<size_t>(grid.size * grid.size) || word.size() > grid.letters.size())
        return 0;
    PathSearch search{grid, word, limit, found};
    for (int tile = 0; tile < static_cast<int>(grid.letters.size()) && !search.Full(); ++tile)
        if (grid.letters[static_cast<size_t>(tile)] == word[0]) search.Extend(tile, 0);
    return search.count;
}

}  // namespace

std::vector<std::vector<int>> FindWordPaths(const LetterGrid& grid, const std::string& word, size_t limit) {
    std::vector<std::vector<int>> found;
    SearchPaths(grid, word, limit, &found);
    return found;
}

size_t CountWordPaths(const LetterGrid& grid, const std::string& word, size_t limit) {
    return SearchPaths(grid, word, limit, nullptr);
}

// Returns the first fault found, with the words checked before the tiles. The count in cover adds
// up how many word paths use each tile.
std::string CheckBoardPlayable(const WordBoard& board) {
    const LetterGrid grid = LetterGrid::Of(board);
    std::vector<int> cover(grid.letters.size(), 0);
    for (const std::string& word : board.words) {
        // Two paths are enough to tell a unique spelling from an ambiguous one, so the search need
        // not find them all.
        auto paths = FindWordPaths(grid, word, 2);
        if (paths.empty()) return "the word \"" + word + "\" lies on no path of neighbouring tiles";
        if (paths.size() > 1) return "the word \"" + word + "\" can be spelled along more than one path";
        for (int tile : paths[0]) ++cover[static_cast<size_t>(tile)];
    }
    for (size_t tile = 0; tile < cover.size(); ++tile) {
        // A count of 0 is a letter no word uses; 2 means two words share the tile, so playing one
        // would take a letter from the other.
        if (grid.letters[tile] != 0 && cover[tile] != 1)
            return "the letter tile " + std::to_string(tile) + " lies on " + std::to_string(cover[tile]) +
                   " word paths instead of one";
        if (grid.letters[tile] == 0 && cover[tile] != 0) return "an empty tile lies on a word path";
    }
    return {};
}

}  // namespace Corvane::WordGame
