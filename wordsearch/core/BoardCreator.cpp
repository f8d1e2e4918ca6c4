#include "wordsearch/core/BoardCreator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <unordered_map>

namespace WordSearch {

namespace {

struct Step {
    int row;
    int col;
};

constexpr std::array<Step, 4> DiagonalSteps{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
constexpr std::array<Step, 4> StraightSteps{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

// The filter words and their reversals in a trie: reading a word backwards along a direction is
// reading its reversal forwards, so four line orientations cover all eight directions.
class FilterIndex {
public:
    explicit FilterIndex(const std::vector<std::u16string>& words) {
        std::size_t letters = 1;
        for (const auto& word : words) letters += 2 * word.size();
        nodes_.reserve(letters);
        nodes_.emplace_back();
        for (const auto& word : words) {
            // a word holding a space can only match blank cells, which a finished board has none of
            if (word.empty() || word.find(BlankCharacter) != std::u16string::npos) continue;
            Insert(word);
            Insert(std::u16string(word.rbegin(), word.rend()));
            shortest_ = std::min(shortest_, static_cast<int>(word.size()));
            longest_ = std::max(longest_, static_cast<int>(word.size()));
        }
    }
    bool Empty() const { return longest_ == 0; }
    // Whether `first` followed by `second` occurs in some word (either way round). No filter word
    // of two letters or more can run through a cell along a line without such a pair.
    bool MayPair(char16_t first, char16_t second) const {
        const unsigned a = first - u'a';
        const unsigned b = second - u'a';
        if (a < 26 && b < 26) return pairs_[a * 26 + b];
        return first != BlankCharacter && second != BlankCharacter;
    }
    bool HasSingleLetter(char16_t letter) const {
        const int child = Child(0, letter);
        return child >= 0 && Terminal(child);
    }
    int Shortest() const { return shortest_; }
    int Longest() const { return longest_; }
    // The child of `node` for `letter`, or -1.
    int Child(int node, char16_t letter) const {
        if (letter >= u'a' && letter <= u'z') return nodes_[static_cast<std::size_t>(node)].lower[letter - u'a'];
        auto found = otherChildren_.find(Key(node, letter));
        return found == otherChildren_.end() ? -1 : found->second;
    }
    bool Terminal(int node) const { return nodes_[static_cast<std::size_t>(node)].terminal; }

private:
    struct Node {
        std::array<int, 26> lower;
        bool terminal = false;
        Node() { lower.fill(-1); }
    };
    static std::uint64_t Key(int node, char16_t letter) { return (static_cast<std::uint64_t>(node) << 16) | letter; }
    void Insert(const std::u16string& word) {
        for (std::size_t i = 0; i + 1 < word.size(); ++i) {
            const unsigned a = word[i] - u'a';
            const unsigned b = word[i + 1] - u'a';
            if (a < 26 && b < 26) pairs_[a * 26 + b] = true;
        }
        int node = 0;
        for (char16_t letter : word) {
            int child = Child(node, letter);
            if (child < 0) {
                child = static_cast<int>(nodes_.size());
                nodes_.emplace_back();
                if (letter >= u'a' && letter <= u'z') nodes_[static_cast<std::size_t>(node)].lower[letter - u'a'] = child;
                else otherChildren_[Key(node, letter)] = child;
            }
            node = child;
        }
        nodes_[static_cast<std::size_t>(node)].terminal = true;
    }
    std::vector<Node> nodes_;
    std::unordered_map<std::uint64_t, int> otherChildren_;
    std::array<bool, 26 * 26> pairs_{};
    int shortest_ = 1 << 20;
    int longest_ = 0;
};

// The grid while it is built: flat cells, row-major.
struct Grid {
    int rows = 0;
    int cols = 0;
    std::vector<char16_t> cells;

    char16_t& At(int row, int col) { return cells[static_cast<std::size_t>(row * cols + col)]; }
    char16_t At(int row, int col) const { return cells[static_cast<std::size_t>(row * cols + col)]; }
};

constexpr std::array<Step, 4> LineOrientations{{{0, 1}, {1, 0}, {1, 1}, {1, -1}}};

// How many steps from (row, col) along `step` stay on the board, at most `limit`.
int StepsInside(const Grid& grid, int row, int col, Step step, int limit) {
    int steps = limit;
    if (step.row > 0) steps = std::min(steps, grid.rows - 1 - row);
    if (step.row < 0) steps = std::min(steps, row);
    if (step.col > 0) steps = std::min(steps, grid.cols - 1 - col);
    if (step.col < 0) steps = std::min(steps, col);
    return steps;
}

bool FilterWordThrough(const FilterIndex& filters, const Grid& grid, int row, int col) {
    if (filters.Empty() || grid.At(row, col) == BlankCharacter) return false;
    const int reach = filters.Longest() - 1;
    const char16_t* centre = grid.cells.data() + row * grid.cols + col;
    if (filters.HasSingleLetter(*centre)) return true;
    for (const Step& step : LineOrientations) {
        const int stride = step.row * grid.cols + step.col;
        const int backLimit = StepsInside(grid, row, col, {-step.row, -step.col}, reach);
        const int aheadLimit = StepsInside(grid, row, col, step, reach);
        const bool pairBehind = backLimit > 0 && filters.MayPair(centre[-stride], *centre);
        const bool pairAhead = aheadLimit > 0 && filters.MayPair(*centre, centre[stride]);
        if (!pairBehind && !pairAhead) continue;
        // the run of letters through the cell along this line, as far as a filter word could reach
        int back = 0;
        while (back < backLimit && centre[-(back + 1) * stride] != BlankCharacter) ++back;
        int ahead = 0;
        while (ahead < aheadLimit && centre[(ahead + 1) * stride] != BlankCharacter) ++ahead;
        if (back + ahead + 1 < filters.Shortest()) continue;
        // A match covers the cell. The trie holds every word both ways round, so walk from
        // whichever side has fewer places to begin at: while filling, the cells ahead are blank.
        if (ahead <= back) {
            for (int end = 0; end <= ahead; ++end) {
                int node = 0;
                for (int offset = end; offset >= -back; --offset) {
                    node = filters.Child(node, centre[offset * stride]);
                    if (node < 0) break;
                    if (offset <= 0 && filters.Terminal(node)) return true;
                }
            }
        } else {
            for (int begin = -back; begin <= 0; ++begin) {
                int node = 0;
                for (int offset = begin; offset <= ahead; ++offset) {
                    node = filters.Child(node, centre[offset * stride]);
                    if (node < 0) break;
                    if (offset >= 0 && filters.Terminal(node)) return true;
                }
            }
        }
    }
    return false;
}

struct PlacedWord {
    int wordIndex;
    int row;
    int col;
    Step step;
};

class Generator {
public:
    // `order` lists the words to place, longest first.
    Generator(const BoardConfig& config, const std::vector<std::size_t>& order, Random& random)
        : config_(config), random_(random), filterLetters_(ToFilterLetters(config.filterWords)), filters_(filterLetters_) {
        grid_.rows = config.rowSize;
        grid_.cols = config.columnSize;
        grid_.cells.assign(static_cast<std::size_t>(grid_.rows * grid_.cols), BlankCharacter);
        candidates_.resize(grid_.cells.size());
        tried_.resize(grid_.cells.size());
        const int longestSide = std::max(config.rowSize, config.columnSize);
        for (std::size_t index : order) {
            Word word;
            word.listIndex = index;
            word.placedText = RemoveSpaces(config.words[index]);
            word.letters = ToUtf16(word.placedText);
            const int length = static_cast<int>(word.letters.size());
            // a word longer than both sides can never fit: it is not tried at all
            if (length > 0 && length <= longestSide) words_.push_back(std::move(word));
        }
    }

    // One attempt from an empty grid; returns how many words it placed.
    int PlaceWordsOnBoard() {
        std::fill(grid_.cells.begin(), grid_.cells.end(), BlankCharacter);
        placed_.clear();
        for (std::size_t i = 0; i < words_.size(); ++i) PlaceWordOnBoard(static_cast<int>(i));
        return static_cast<int>(placed_.size());
    }

    // Fills every blank cell with a letter that completes no filter word. False when some cell
    // cannot take any letter.
    bool Fill() {
        const std::u16string letters = ToUtf16(config_.randomCharacters);
        std::u16string remaining;
        for (int row = 0; row < grid_.rows; ++row) {
            for (int col = 0; col < grid_.cols; ++col) {
                char16_t& cell = grid_.At(row, col);
                if (cell != BlankCharacter) continue;
                // Drawing from the full set first is the same draw as from a fresh copy; the copy
                // is only made once a letter has been refused.
                bool placed = false;
                if (!letters.empty()) {
                    cell = letters[random_.Below(static_cast<std::uint32_t>(letters.size()))];
                    placed = !FilterWordThrough(filters_, grid_, row, col);
                    if (!placed) {
                        remaining = letters;
                        remaining.erase(remaining.find(cell), 1);
                    }
                }
                while (!placed && !remaining.empty()) {
                    const std::size_t pick = random_.Below(static_cast<std::uint32_t>(remaining.size()));
                    cell = remaining[pick];
                    remaining.erase(pick, 1);
                    placed = !FilterWordThrough(filters_, grid_, row, col);
                }
                if (!placed) return false;
            }
        }
        return true;
    }

    Board ToBoard(const std::vector<PlacedWord>& placed, const Grid& grid) const {
        Board board;
        board.rowSize = grid.rows;
        board.columnSize = grid.cols;
        board.boardCharacters.reserve(static_cast<std::size_t>(grid.rows));
        for (int row = 0; row < grid.rows; ++row)
            board.boardCharacters.emplace_back(grid.cells.begin() + row * grid.cols,
                                               grid.cells.begin() + (row + 1) * grid.cols);
        for (const auto& word : placed) {
            const Word& source = words_[static_cast<std::size_t>(word.wordIndex)];
            board.usedWords.push_back(config_.words[source.listIndex]);
            auto placement = std::make_shared<WordPlacement>();
            placement->word = source.placedText;
            placement->startingPosition = {word.row, word.col};
            placement->verticalDirection = word.step.row;
            placement->horizontalDirection = word.step.col;
            board.wordPlacements.push_back(std::move(placement));
        }
        return board;
    }

    int WordCount() const { return static_cast<int>(words_.size()); }

    Grid grid_;
    std::vector<PlacedWord> placed_;

private:
    static std::vector<std::u16string> ToFilterLetters(const std::vector<std::string>& words) {
        std::vector<std::u16string> out;
        for (const auto& word : words)
            if (!word.empty()) out.push_back(ToUtf16(word));
        return out;
    }

    void PlaceWordOnBoard(int wordIndex) {
        const std::u16string& word = words_[static_cast<std::size_t>(wordIndex)].letters;
        const int length = static_cast<int>(word.size());
        const char16_t first = word[0];
        const char16_t* cells = grid_.cells.data();
        const int cellCount = static_cast<int>(grid_.cells.size());
        auto isCandidate = [&](int cell) { return cells[cell] == BlankCharacter || cells[cell] == first; };
        int candidateCount = 0;
        for (int cell = 0; cell < cellCount; ++cell)
            candidateCount += (cells[cell] == BlankCharacter) | (cells[cell] == first);
        // Starts are drawn uniformly from the untried candidates: by rejection while they are
        // plentiful (no list to build), from an explicit list once few are left.
        tried_.assign(tried_.size(), false);
        int* candidates = candidates_.data();
        bool listed = false;
        int written[64];
        std::vector<int> writtenLong;
        while (candidateCount > 0) {
            int cell = 0;
            if (!listed && candidateCount * 4 < cellCount) {
                int count = 0;
                for (int each = 0; each < cellCount; ++each)
                    if (isCandidate(each) && !tried_[static_cast<std::size_t>(each)]) candidates[count++] = each;
                listed = true;
            }
            if (listed) {
                const auto pick = random_.Below(static_cast<std::uint32_t>(candidateCount));
                cell = candidates[pick];
                candidates[pick] = candidates[candidateCount - 1];
            } else {
                do cell = static_cast<int>(random_.Below(static_cast<std::uint32_t>(cellCount)));
                while (!isCandidate(cell) || tried_[static_cast<std::size_t>(cell)]);
                tried_[static_cast<std::size_t>(cell)] = true;
            }
            --candidateCount;
            const int startRow = cell / grid_.cols;
            const int startCol = cell % grid_.cols;

            std::array<Step, 4> steps = random_.Range(0, 100) < 75 ? DiagonalSteps : StraightSteps;
            std::size_t stepsLeft = steps.size();
            while (stepsLeft > 0) {
                const std::size_t take = random_.Below(static_cast<std::uint32_t>(stepsLeft));
                const Step step = steps[take];
                steps[take] = steps[--stepsLeft];

                const int endRow = startRow + (length - 1) * step.row;
                const int endCol = startCol + (length - 1) * step.col;
                if (endRow < 0 || endCol < 0 || endRow >= grid_.rows || endCol >= grid_.cols) continue;

                bool fits = true;
                bool anyBlank = false;
                for (int i = 0; i < length && fits; ++i) {
                    const char16_t letter = grid_.At(startRow + i * step.row, startCol + i * step.col);
                    if (letter == BlankCharacter) anyBlank = true;
                    else fits = letter == word[static_cast<std::size_t>(i)];
                }
                if (!fits || !anyBlank) continue;

                int* writtenCells = written;
                if (length > 64) {
                    writtenLong.resize(static_cast<std::size_t>(length));
                    writtenCells = writtenLong.data();
                }
                int writtenCount = 0;
                for (int i = 0; i < length; ++i) {
                    char16_t& letter = grid_.At(startRow + i * step.row, startCol + i * step.col);
                    if (letter == BlankCharacter) {
                        letter = word[static_cast<std::size_t>(i)];
                        writtenCells[writtenCount++] = i;
                    }
                }
                // The grid held no filter word before this word, so any new one runs through a
                // cell written just now: testing those cells is the same as testing the path.
                bool spellsFilterWord = false;
                for (int w = 0; w < writtenCount && !spellsFilterWord; ++w)
                    spellsFilterWord = FilterWordThrough(filters_, grid_, startRow + writtenCells[w] * step.row,
                                                         startCol + writtenCells[w] * step.col);
                if (spellsFilterWord) {
                    for (int w = 0; w < writtenCount; ++w)
                        grid_.At(startRow + writtenCells[w] * step.row, startCol + writtenCells[w] * step.col) =
                            BlankCharacter;
                    continue;
                }
                placed_.push_back({wordIndex, startRow, startCol, step});
                return;
            }
        }
    }

    const BoardConfig& config_;
    Random& random_;
    std::vector<std::u16string> filterLetters_;
    FilterIndex filters_;
    struct Word {
        std::size_t listIndex = 0;  // in config.words
        std::string placedText;     // spaces removed
        std::u16string letters;     // the same as grid letters
    };
    std::vector<Word> words_;  // the words that can fit, longest first
    std::vector<int> candidates_;
    std::vector<char> tried_;
};

}  // namespace

int BoardCreator::PlaceableWordCount(const BoardConfig& config) {
    const int longestSide = std::max(config.rowSize, config.columnSize);
    int count = 0;
    for (const auto& word : config.words) {
        const int length = LetterCount(RemoveSpaces(word));
        if (length > 0 && length <= longestSide) ++count;
    }
    return count;
}

std::optional<Board> BoardCreator::Generate(const BoardConfig& config, Random& random, const LogSink& log,
                                            const std::function<bool()>& stop) {
    if (config.rowSize <= 0 || config.columnSize <= 0) {
        Emit(log, LogLevel::Error,
             "[WordSearch] The board size " + std::to_string(config.rowSize) + "x" + std::to_string(config.columnSize) +
                 " is not positive; no board made.");
        return std::nullopt;
    }
    // Longest first; the lengths are counted once, not in every comparison.
    std::vector<int> lengths(config.words.size());
    std::vector<std::size_t> order(config.words.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        lengths[i] = LetterCount(config.words[i]);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });
    // Once per board rather than once per attempt: the retries would repeat it thousands of times.
    if (std::any_of(config.words.begin(), config.words.end(), [](const std::string& word) { return word.empty(); }))
        Emit(log, LogLevel::Warning, "[WordSearch] One of the words is an empty string.");

    Generator generator(config, order, random);
    // Words that can never fit do not count, or the search would spend its whole budget on them.
    const int target = generator.WordCount();
    const auto started = std::chrono::steady_clock::now();
    const auto budget = std::chrono::milliseconds(std::max<std::int64_t>(config.algoTimeoutInMilliseconds, 0));

    std::vector<PlacedWord> bestPlaced;
    Grid bestGrid;
    bool haveBest = false;
    do {
        const int placed = generator.PlaceWordsOnBoard();
        if (placed == target) {
            haveBest = false;
            break;
        }
        if (!haveBest || placed > static_cast<int>(bestPlaced.size())) {
            bestPlaced = generator.placed_;
            bestGrid = generator.grid_;
            haveBest = true;
        }
    } while (std::chrono::steady_clock::now() - started < budget && !(stop && stop()));
    if (haveBest) {
        generator.placed_ = std::move(bestPlaced);
        generator.grid_ = std::move(bestGrid);
    }

    if (!generator.Fill()) {
        Emit(log, LogLevel::Error,
             "[WordSearch] A random character could not be placed because all letters in the randomCharacters list "
             "create a word in filterWords.");
        return std::nullopt;
    }
    return generator.ToBoard(generator.placed_, generator.grid_);
}

bool BoardCreator::CheckForFilterWord(const BoardConfig& config, const Board& board, Position position) {
    if (!board.Contains(position)) return false;
    std::vector<std::u16string> letters;
    for (const auto& word : config.filterWords)
        if (!word.empty()) letters.push_back(ToUtf16(word));
    const FilterIndex filters(letters);
    Grid grid;
    grid.rows = board.rowSize;
    grid.cols = board.columnSize;
    grid.cells.assign(static_cast<std::size_t>(grid.rows * grid.cols), BlankCharacter);
    for (int row = 0; row < grid.rows && row < static_cast<int>(board.boardCharacters.size()); ++row) {
        const auto& line = board.boardCharacters[static_cast<std::size_t>(row)];
        for (int col = 0; col < grid.cols && col < static_cast<int>(line.size()); ++col)
            grid.At(row, col) = line[static_cast<std::size_t>(col)];
    }
    return FilterWordThrough(filters, grid, position.row, position.col);
}

std::vector<Position> BoardCreator::GetPossibleBoardIndices(const std::vector<std::u16string>& boardCharacters,
                                                            char16_t startingChar) {
    std::vector<Position> out;
    for (std::size_t row = 0; row < boardCharacters.size(); ++row)
        for (std::size_t col = 0; col < boardCharacters[row].size(); ++col)
            if (boardCharacters[row][col] == BlankCharacter || boardCharacters[row][col] == startingChar)
                out.push_back({static_cast<int>(row), static_cast<int>(col)});
    return out;
}

}  // namespace WordSearch
