/*
 * Turns a pool of words into a square letter board by random choice and backtracking.
 * GenerateBoard draws a word set whose letters add up to the tile count and gives it a few layout
 * tries. In a Layout, Fill picks a word for the first empty tile and Extend walks it from tile to
 * tile, then calls Fill again for the next word; a full cover goes to Finished for the last check.
 * The random choices all draw from the one generator passed in, so adding, removing or moving a
 * draw changes the boards that a seed gives.
 */
#include "BoardGenerator.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Corvane::WordGame::Tools {

namespace {

// The search arrays have this fixed length, so a larger board must be refused before a Layout is
// built, as GenerateBoard does.
constexpr int kMaxTiles = kMaxBoardSize * kMaxBoardSize;

// Lays the chosen words over the board, always starting the next path at the first empty
// tile (row by row), which every cover must have as a path end.
class Layout {
public:
    // Keeps references to the words and the generator, so both must outlive the layout; stats may
    // be null. An object is good for one Run, because the step count is not reset.
    Layout(int size, const std::vector<std::string>& words, SeededRandom& random, GeneratorStats* stats)
        : size_(size), tiles_(size * size), words_(words), random_(random), stats_(stats) {
        letters_.fill(0);
        placed_.assign(words.size(), false);
    }

    std::optional<WordBoard> Run(const std::string& id) {
        id_ = id;
        if (!Fill()) return std::nullopt;
        return result_;
    }

private:
    // Counts a step as well as testing the limit, so calling it twice would spend two steps.
    bool OutOfBudget() { return ++steps_ > kStepBudget; }

    int FirstEmpty() const {
        for (int tile = 0; tile < tiles_; ++tile)
            if (!letters_[static_cast<size_t>(tile)]) return tile;
        return -1;
    }

    // Every region of empty tiles must be filled exactly by some of the remaining words.
    bool RegionsCanFit() const {
        // Starts with the empty sum and adds one word at a time: with 3 and 5 letters left, bits
        // 0, 3, 5 and 8 end up set, so a region of 4 tiles is refused. The test is necessary but
        // not sufficient, since regions are judged separately: with words of 3, 4 and 5 letters,
        // three regions of 4 tiles pass although only one word fits.
        uint64_t sums = 1;  // bit k: some remaining words have k letters together
        for (size_t w = 0; w < words_.size(); ++w)
            if (!placed_[w]) sums |= sums << words_[w].size();
        std::array<bool, kMaxTiles> seen{};
        std::array<int, kMaxTiles> stack{};
        for (int start = 0; start < tiles_; ++start) {
            // Flood fill over all eight neighbours, the same steps Extend may take. A tile is
            // marked when it is pushed, so it enters the stack at most once and the stack cannot
            // outgrow kMaxTiles.
            if (letters_[static_cast<size_t>(start)] || seen[static_cast<size_t>(start)]) continue;
            int top = 0, region = 0;
            stack[static_cast<size_t>(top++)] = start;
            seen[static_cast<size_t>(start)] = true;
            while (top > 0) {
                const int tile = stack[static_cast<size_t>(--top)];
                ++region;
                const int row = tile / size_, column = tile % size_;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int r = row + dr, c = column + dc;
                        if (r < 0 || c < 0 || r >= size_ || c >= size_) continue;
                        const size_t next = static_cast<size_t>(r * size_ + c);
                        if (letters_[next] || seen[next]) continue;
                        seen[next] = true;
                        stack[static_cast<size_t>(top++)] = static_cast<int>(next);
                    }
            }
            if (!((sums >> region) & 1)) return false;
        }
        return true;
    }

    // Letters added later can only add paths, so a placed word spelled twice already is a dead end.
    bool PlacedWordsStayUnique() {
        // Empty tiles are copied as 0, which matches no letter, so the count sees only what has
        // been laid so far.
        grid_.size = size_;
        grid_.letters.assign(letters_.begin(), letters_.begin() + tiles_);
        for (size_t w = 0; w < words_.size(); ++w)
            if (placed_[w] && CountWordPaths(grid_, words_[w], 2) > 1) return false;
        return true;
    }

    // Returns true once a full board has been accepted. On false the letters and placed_ are back
    // as they were on entry, which lets the caller go on with its next choice.
    bool Fill() {
        if (OutOfBudget()) return false;
        const int start = FirstEmpty();
        if (start < 0) return Finished();
        std::array<int, kMaxTiles> order{};
        const int count = static_cast<int>(words_.size());
        std::iota(order.begin(), order.begin() + count, 0);
        // Shuffles from the top down; Below(i + 1) includes i itself, so an entry may also stay
        // where it is.
        for (int i = count - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random_.Below(i + 1))]);
        for (int k = 0; k < count; ++k) {
            const size_t w = static_cast<size_t>(order[static_cast<size_t>(k)]);
            if (placed_[w]) continue;
            const bool reverseFirst = random_.Below(2) == 1;
            for (int pass = 0; pass < 2; ++pass) {
                std::string letters = words_[w];
                if ((pass == 1) != reverseFirst) std::reverse(letters.begin(), letters.end());
                if (pass == 1 && letters == words_[w]) break;  // the same both ways
                placed_[w] = true;
                if (Extend(start, 0, letters)) return true;
                placed_[w] = false;
                // Once the budget is spent the levels above see the same count and return as well,
                // so the whole layout is given up quickly.
                if (steps_ > kStepBudget) return false;
            }
        }
        return false;
    }

    // Writes one letter, then tries the rest of the word from here. A failure clears the tile
    // again at the end; success returns earlier and leaves the letters for Finished to read.
    bool Extend(int tile, size_t depth, const std::string& letters) {
        letters_[static_cast<size_t>(tile)] = letters[depth];
        if (depth + 1 == letters.size()) {
            // The order matters for cost: leftover regions that cannot be filled are turned down
            // before paths are counted, and both tests come before the search goes deeper.
            if (RegionsCanFit() && PlacedWordsStayUnique() && Fill()) return true;
        } else {
            std::array<int, 8> next{};
            int count = 0;
            const int row = tile / size_, column = tile % size_;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr, c = column + dc;
                    // The tiles of the word being laid already hold letters, so this one test
                    // keeps the path from crossing itself as well as other words.
                    if ((dr || dc) && r >= 0 && c >= 0 && r < size_ && c < size_ && !letters_[static_cast<size_t>(r * size_ + c)])
                        next[static_cast<size_t>(count++)] = r * size_ + c;
                }
            for (int i = count - 1; i > 0; --i) std::swap(next[static_cast<size_t>(i)], next[static_cast<size_t>(random_.Below(i + 1))]);
            for (int i = 0; i < count && steps_ <= kStepBudget; ++i) {
                // Steps along a word share the budget with the calls of Fill.
                ++steps_;
                if (Extend(next[static_cast<size_t>(i)], depth + 1, letters)) return true;
            }
        }
        letters_[static_cast<size_t>(tile)] = 0;
        return false;
    }

    // A refused cover is not the end: false sends the search back to try other paths while budget
    // remains. The layouts count therefore includes refused covers.
    bool Finished() {
        if (stats_) ++stats_->layouts;
        WordBoard board;
        board.id = id_;
        board.size = size_;
        board.words = words_;
        for (int tile = 0; tile < tiles_; ++tile)
            board.wordTiles.push_back({true, true, letters_[static_cast<size_t>(tile)]});
        if (!CheckBoardPlayable(board).empty()) return false;
        result_ = std::move(board);
        return true;
    }

    // Covers Fill calls and tile steps together. Five words on a 5 x 5 board laid without a wrong
    // turn take 20 tile steps and 6 Fill calls, 26 in all, so the rest is room for backtracking.
    static constexpr int kStepBudget = 200;
    int size_;
    int tiles_;
    const std::vector<std::string>& words_;
    SeededRandom& random_;
    GeneratorStats* stats_;
    std::array<char, kMaxTiles> letters_{};
    std::vector<bool> placed_;
    LetterGrid grid_;  // reused by the uniqueness check
    std::string id_;
    WordBoard result_;
    int steps_ = 0;
};

// Words whose lengths fill the board exactly, the least used first among equals.
// Later attempts care less about use, so a pool whose least used words never fit still gives a board.
std::optional<std::vector<std::string>> ChooseWords(const BoardRequest& request, SeededRandom& random, int attempt) {
    const int tiles = request.size * request.size;
    // Both ends are included: 4 to 6 words means 4 + Below(3).
    const int wordCount = request.minWords + random.Below(request.maxWords - request.minWords + 1);
    std::vector<size_t> order(request.pool.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Shuffled before the stable sort, so words with equal keys keep a random order instead of the
    // pool's.
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[static_cast<size_t>(random.Below(static_cast<int>(i)))]);
    // Attempts 0 to 9 draw from Below(1), which is always 0, so use alone decides. Attempt 35 adds
    // 0 to 3, which lets a word used three times tie with an unused one. Words beyond the end of
    // timesUsed count as unused.
    std::vector<int> key(request.pool.size(), 0);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = (i < request.timesUsed.size() ? request.timesUsed[i] : 0) + random.Below(1 + attempt / 10);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key[a] < key[b]; });

    std::vector<std::string> chosen;
    // One greedy pass without going back: a word that does not fit is skipped, and a set that
    // stays incomplete is dropped for a fresh draw.
    int remaining = tiles;
    for (size_t index : order) {
        const std::string& word = request.pool[index];
        const int length = static_cast<int>(word.size());
        const int left = wordCount - static_cast<int>(chosen.size());
        if (left <= 0) break;
        if (std::find(chosen.begin(), chosen.end(), word) != chosen.end()) continue;
        // Keep room: the words after this one need 3 to 8 letters each.
        const int after = remaining - length;
        if (left == 1 ? after != 0 : (after < 3 * (left - 1) || after > 8 * (left - 1))) continue;
        chosen.push_back(word);
        remaining = after;
    }
    if (remaining != 0 || static_cast<int>(chosen.size()) != wordCount) return std::nullopt;
    return chosen;
}

}  // namespace

std::optional<WordBoard> GenerateBoard(const BoardRequest& request, SeededRandom& random, GeneratorStats* stats) {
    // These limits keep the tile arrays in bounds and the count given to Below positive.
    if (request.size < 2 || request.size > kMaxBoardSize || request.minWords < 1 || request.maxWords < request.minWords)
        return std::nullopt;
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (stats) ++stats->wordChoices;
        std::optional<std::vector<std::string>> words = ChooseWords(request, random, attempt);
        if (!words) continue;
        // A new Layout brings a full budget, and the generator has moved on since the last try, so
        // the same words are shuffled differently.
        for (int layoutTry = 0; layoutTry < 4; ++layoutTry) {
            Layout layout(request.size, *words, random, stats);
            if (std::optional<WordBoard> board = layout.Run(request.id)) return board;
        }
    }
    return std::nullopt;
}

}  // namespace Corvane::WordGame::Tools
