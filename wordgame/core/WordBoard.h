#pragma once
// Board ids and the pre-made boards of the word-building game: the comma-separated board file
// ("id,size,word_word,tiles" with three characters per tile), its checks, and the search for
// the paths of neighbouring tiles that spell a word.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::WordGame {

// "{category}_{index}" with every blank replaced by "_".
std::string FormatBoardId(const std::string& category, int index);
// Board ids become file names: only a plain name is read (no "/", "\", "..", control
// characters, nothing empty).
bool IsPlainBoardId(const std::string& id);
// The text resource of a board id, "WordGameBoardFiles/" + id.
std::string BoardResourcePath(const std::string& boardId);

// Boards are at most this many tiles a side, so a path fits a 64-bit mask.
constexpr int kMaxBoardSize = 8;

struct WordBoard {
    struct WordTile {
        bool used = false;
        bool hasLetter = false;
        char letter = 0;
    };
    std::string id;
    int size = 0;
    std::vector<std::string> words;
    std::vector<WordTile> wordTiles;  // row by row, size x size
};

// Reads a board file. Refuses (none, with the reason in `why`) a file that breaks the format, a
// size outside 1..kMaxBoardSize, a tile field of the wrong length, no words, an empty or
// repeated word, words whose letters are not exactly the board's letters, or a word that no
// path of neighbouring tiles spells.
std::optional<WordBoard> ParseWordBoard(const std::string& text, std::string& why);
std::string FormatWordBoard(const WordBoard& board);

// Tiles i and j touch (the eight surrounding positions) on a board of `size` a side.
bool AreNeighbourTiles(int i, int j, int size);

// Letters of a board, 0 where there is no letter.
struct LetterGrid {
    int size = 0;
    std::vector<char> letters;
    static LetterGrid Of(const WordBoard& board);
};

// Every path of distinct neighbouring letter tiles that spells `word`, as tile indices, up to
// `limit` paths (0: no limit). Paths in both directions count separately.
std::vector<std::vector<int>> FindWordPaths(const LetterGrid& grid, const std::string& word, size_t limit = 0);
// The same search, counting only.
size_t CountWordPaths(const LetterGrid& grid, const std::string& word, size_t limit = 0);

// The fault of a board against the play rules, empty when it has none: every word lies on
// exactly one path, and those paths together cover every letter tile once, so no order of
// play can strand the board.
std::string CheckBoardPlayable(const WordBoard& board);

}  // namespace Corvane::WordGame
