/*
 * Builds several crosswords from one word list and keeps the best of them. Each attempt lays the
 * first word across on an empty grid, then goes through the waiting words, collects the legal
 * positions that cross a letter already laid, and commits the most compact one. Testing a position
 * changes nothing, but its result carries the board limits of that moment, so it has to be
 * committed before another word is laid. The finished grid is cropped to start at row and column
 * 0. The random draws come from the caller's generator, so their number and order shape the
 * result.
 */
#include "CrosswordLayout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <tuple>

namespace WordConnectTools {

namespace {

// Large enough that a board limited to maxRows x maxCols around the first word
// never leaves it.
constexpr int kGrid = 64;
// With the default limit of 10, a board holding row 28 spans rows 19 to 37 at most, well inside 0
// to 63. Limits above 29 would let Inside cut placements off at row 0.
constexpr int kOrigin = 28;

struct Cell {
    char letter = 0;
    signed char across = -1;  // index of the horizontal word through the cell
    signed char down = -1;    // index of the vertical word through the cell
};

class Board {
public:
    bool Inside(int r, int c) const { return r >= 0 && c >= 0 && r < kGrid && c < kGrid; }
    const Cell& At(int r, int c) const { return cells[static_cast<std::size_t>(r * kGrid + c)]; }
    bool Empty(int r, int c) const { return !Inside(r, c) || At(r, c).letter == 0; }

    struct Candidate {
        int row, col;
        bool vertical;
        int crossings;
        int minRow, minCol, maxRow, maxCol;
    };

    std::optional<Candidate> Check(const std::string& word, int row, int col, bool vertical,
                                   const CrosswordOptions& options) const {
        int n = static_cast<int>(word.size());
        int dr = vertical ? 1 : 0, dc = vertical ? 0 : 1;
        int endRow = row + dr * (n - 1), endCol = col + dc * (n - 1);
        if (!Inside(row, col) || !Inside(endRow, endCol)) return std::nullopt;
        Candidate candidate{row, col, vertical, 0, std::min(minRow, row), std::min(minCol, col),
                            std::max(maxRow, endRow), std::max(maxCol, endCol)};
        if (candidate.maxRow - candidate.minRow + 1 > options.maxRows) return std::nullopt;
        if (candidate.maxCol - candidate.minCol + 1 > options.maxCols) return std::nullopt;
        // A letter directly before or after the word would lengthen it into a different one.
        if (!Empty(row - dr, col - dc) || !Empty(endRow + dr, endCol + dc)) return std::nullopt;
        for (int i = 0; i < n; ++i) {
            int r = row + dr * i, c = col + dc * i;
            const Cell& cell = At(r, c);
            if (cell.letter != 0) {
                // Reusing a letter is allowed just for a word running the other way; otherwise two
                // words would lie along the same line.
                bool sameDirectionTaken = vertical ? cell.down >= 0 : cell.across >= 0;
                if (cell.letter != word[static_cast<std::size_t>(i)] || sameDirectionTaken) return std::nullopt;
                ++candidate.crossings;
            } else if (!Empty(r - dc, c - dr) || !Empty(r + dc, c + dr)) {
                return std::nullopt;  // would lie beside a parallel letter
            }
        }
        // The first word has nothing to cross; later ones must, which keeps the crossword in one
        // piece.
        if (placed > 0 && candidate.crossings == 0) return std::nullopt;
        return candidate;
    }

    // Writes without testing, so the candidate must come from Check on the board as it stands.
    // Crossing cells are already in filled and are not added again.
    void Place(const std::string& word, const Candidate& at, int index) {
        int dr = at.vertical ? 1 : 0, dc = at.vertical ? 0 : 1;
        for (int i = 0; i < static_cast<int>(word.size()); ++i) {
            int r = at.row + dr * i, c = at.col + dc * i;
            Cell& cell = cells[static_cast<std::size_t>(r * kGrid + c)];
            if (cell.letter == 0) filled.push_back({r, c});
            cell.letter = word[static_cast<std::size_t>(i)];
            (at.vertical ? cell.down : cell.across) = static_cast<signed char>(index);
        }
        minRow = at.minRow;
        minCol = at.minCol;
        maxRow = at.maxRow;
        maxCol = at.maxCol;
        crossings += at.crossings;
        ++placed;
    }

    // Every placement that crosses a letter already on the board.
    std::vector<Candidate> CandidatesFor(const std::string& word, const CrosswordOptions& options) const {
        std::vector<Candidate> result;
        for (auto [r, c] : filled) {
            const Cell& cell = At(r, c);
            for (int i = 0; i < static_cast<int>(word.size()); ++i) {
                if (word[static_cast<std::size_t>(i)] != cell.letter) continue;
                // A cell with a word in both directions cannot take a third. A placement with two
                // crossings is found from both cells and listed twice, which adds no new choice.
                if (cell.across >= 0 && cell.down < 0) {
                    if (auto found = Check(word, r - i, c, true, options)) result.push_back(*found);
                } else if (cell.down >= 0 && cell.across < 0) {
                    if (auto found = Check(word, r, c - i, false, options)) result.push_back(*found);
                }
            }
        }
        return result;
    }

    int minRow = INT_MAX, minCol = INT_MAX, maxRow = INT_MIN, maxCol = INT_MIN;
    int crossings = 0;
    int placed = 0;

private:
    std::array<Cell, kGrid * kGrid> cells{};
    std::vector<std::pair<int, int>> filled;
};

// Smaller is better: the largest side decides the cell size on screen.
std::tuple<int, int, int> Compactness(int minRow, int minCol, int maxRow, int maxCol, int crossings) {
    // A 5 x 7 board with 4 crossings gives {7, 35, -4} and beats a 7 x 7 board, whose area is 49.
    // Crossings are negated so that more of them sort first.
    int rows = maxRow - minRow + 1, cols = maxCol - minCol + 1;
    return {std::max(rows, cols), rows * cols, -crossings};
}

CrosswordLayout Attempt(const std::vector<std::string>& words, const std::vector<int>& order, int maxWords,
                        Rng& rng, bool jitter, const CrosswordOptions& options) {
    Board board;
    std::vector<std::optional<Board::Candidate>> where(words.size());
    auto first = board.Check(words[0], kOrigin, kOrigin, false, options);
    if (!first) return {};
    board.Place(words[0], *first, 0);
    where[0] = first;

    std::vector<int> pending(order.begin(), order.end());
    bool progress = true;
    // A word with no position now may cross letters laid later in the pass, so passes repeat until
    // one places nothing.
    while (progress && board.placed < maxWords && !pending.empty()) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end() && board.placed < maxWords;) {
            const std::string& word = words[static_cast<std::size_t>(*it)];
            auto candidates = board.CandidatesFor(word, options);
            if (candidates.empty()) {
                ++it;
                continue;
            }
            std::size_t best = 0;
            std::tuple<int, int, int, int> bestKey{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
            for (std::size_t k = 0; k < candidates.size(); ++k) {
                const auto& c = candidates[k];
                auto [side, area, cross] = Compactness(c.minRow, c.minCol, c.maxRow, c.maxCol, board.crossings + c.crossings);
                // The plain attempt draws nothing and ties go to the earliest candidate; jitter
                // lets chance settle ties.
                std::tuple<int, int, int, int> key{side, area, cross, jitter ? rng.Below(4) : 0};
                if (key < bestKey) {
                    bestKey = key;
                    best = k;
                }
            }
            board.Place(word, candidates[best], *it);
            where[static_cast<std::size_t>(*it)] = candidates[best];
            it = pending.erase(it);
            progress = true;
        }
    }

    CrosswordLayout layout;
    layout.rows = board.maxRow - board.minRow + 1;
    layout.cols = board.maxCol - board.minCol + 1;
    layout.crossings = board.crossings;
    // Runs in word order, not placing order. Subtracting the minimum turns row 28 into 2 when the
    // top row is 26.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!where[i]) continue;
        layout.placements.push_back({words[i], where[i]->row - board.minRow, where[i]->col - board.minCol,
                                     where[i]->vertical});
    }
    return layout;
}

}  // namespace

CrosswordLayout BuildCrossword(const std::vector<std::string>& words, int maxWords, Rng& rng,
                               const CrosswordOptions& options) {
    CrosswordLayout best;
    if (words.empty() || maxWords <= 0) return best;
    std::tuple<int, int, int, int> bestKey{1, 0, 0, 0};
    for (int attempt = 0; attempt < options.attempts; ++attempt) {
        std::vector<int> order;
        for (int i = 1; i < static_cast<int>(words.size()); ++i) order.push_back(i);
        if (attempt > 0) {
            // Mostly keep the preference order, with a few neighbours swapped.
            for (std::size_t i = 0; i + 1 < order.size(); ++i) {
                // With 16 attempts, 1 to 7 swap at 30 percent and 8 to 15 at 60. A swapped word is
                // looked at again at the next i, so it can drift several places.
                if (rng.Percent(attempt < options.attempts / 2 ? 30 : 60)) std::swap(order[i], order[i + 1]);
            }
        }
        CrosswordLayout layout = Attempt(words, order, maxWords, rng, attempt > 0, options);
        if (layout.placements.empty()) continue;
        auto [side, area, cross] = Compactness(0, 0, layout.rows - 1, layout.cols - 1, layout.crossings);
        // The negated count puts the number of words first: 5 words on 8 x 8 beat 4 words on 6 x
        // 6, as -5 is below -4.
        std::tuple<int, int, int, int> key{-static_cast<int>(layout.placements.size()), side, area, cross};
        if (best.placements.empty() || key < bestKey) {
            best = std::move(layout);
            bestKey = key;
        }
    }
    return best;
}

}  // namespace WordConnectTools
