#include "wordsearch/core/BoardCreator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <unordered_map>

namespace WordSearch {

namespace {

struct Step {
    int row;
    int col;
};

constexpr std::array<Step, 4> DiagonalSteps{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
constexpr std::array<Step, 4> StraightSteps{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

// Letters as small numbers, so that the grid, the filter index and the letter counts are flat
// tables. 0 is the blank, and also the border around the grid. The letters of the filter words
// take the first codes, so whether a letter can be part of a filter word is one comparison.
using Code = std::uint16_t;
constexpr Code BlankCode = 0;

class Alphabet {
public:
    Alphabet() {
        latin_.fill(BlankCode);
        letters_.reserve(64);
        letters_.push_back(BlankCharacter);
    }
    // The letter's code, given a new one on first sight.
    Code Add(char16_t letter) {
        if (letter < latin_.size() && latin_[letter] != BlankCode) return latin_[letter];
        return AddNew(letter);
    }
    // Writes the codes of a UTF-8 text from `out` on and returns their end. A text never has more
    // UTF-16 units than UTF-8 bytes, so `text.size()` places are enough.
    Code* AddText(const std::string& text, Code* out) {
        Code* next = out;
        for (char letter : text) {
            if (static_cast<unsigned char>(letter) >= 0x80) {
                next = out;
                for (char16_t wide : ToUtf16(text)) *next++ = Add(wide);
                return next;
            }
            *next++ = Add(static_cast<char16_t>(letter));
        }
        return next;
    }
    std::vector<Code> Codes(const std::string& text) {
        std::vector<Code> codes(text.size());
        codes.resize(static_cast<std::size_t>(AddText(text, codes.data()) - codes.data()));
        return codes;
    }
    char16_t Letter(Code code) const { return letters_[code]; }
    std::size_t Size() const { return letters_.size(); }

private:
    // Out of line, so that the common case above stays small enough to inline.
    [[gnu::noinline]] Code AddNew(char16_t letter) {
        if (letter == BlankCharacter) return BlankCode;
        Code& code = letter < latin_.size() ? latin_[letter] : others_[letter];
        if (code == BlankCode) {
            code = static_cast<Code>(letters_.size());
            letters_.push_back(letter);
        }
        return code;
    }
    std::array<Code, 256> latin_;
    std::unordered_map<char16_t, Code> others_;
    std::vector<char16_t> letters_;
};

// The filter words that can match at all, as codes one after another. Read before anything else,
// so that their letters take the first codes.
struct FilterWords {
    std::vector<Code> letters;
    std::vector<std::size_t> ends;
    unsigned letterCount = 0;  // distinct letters
    int shortest = 0;
    int longest = 0;

    FilterWords(const std::vector<std::string>& words, Alphabet& alphabet) {
        std::size_t bytes = 0;
        for (const auto& word : words) bytes += word.size();
        letters.resize(bytes);
        ends.reserve(words.size());
        shortest = 1 << 20;
        Code* end = letters.data();
        for (const auto& word : words) {
            Code* wordEnd = alphabet.AddText(word, end);
            const auto length = static_cast<int>(wordEnd - end);
            // a word holding a space can only match blank cells, which a finished board has none of
            if (length == 0 || std::find(end, wordEnd, BlankCode) != wordEnd) continue;
            end = wordEnd;
            ends.push_back(static_cast<std::size_t>(end - letters.data()));
            longest = std::max(longest, length);
            shortest = std::min(shortest, length);
        }
        letters.resize(static_cast<std::size_t>(end - letters.data()));
        letterCount = static_cast<unsigned>(alphabet.Size() - 1);
    }
};

// The filter words and their reversals in a trie: reading a word backwards along a line is reading
// its reversal forwards, so four line orientations cover all eight directions. The root's children
// are a table by letter, every other node lists its children; the walks are rare (`MayCover`
// rules out nearly every line first), so a cheap build matters more than a quick step.
class FilterIndex {
public:
    // The border the grid needs around it for `MayCover` to read its windows.
    static constexpr int GridBorder = 2;

    FilterIndex() = default;
    // `alphabetSize`: every code the grid can hold is below it.
    FilterIndex(const FilterWords& words, std::size_t alphabetSize)
        : letterCount_(words.letterCount), longest_(words.longest) {
        // Each letter is one bit of a 64-bit mask, and every filter word holds three letters or more.
        if (alphabetSize <= 64 && words.shortest >= 3) {
            trigramWidth_ = static_cast<unsigned>(alphabetSize);
            trigrams_.assign(alphabetSize * alphabetSize, 0);
        }
        rootChildren_.assign(alphabetSize, 0);
        const std::size_t nodes = 1 + 2 * words.letters.size();
        firstChild_.assign(nodes, 0);
        nextSibling_.assign(nodes, 0);
        nodeLetter_.assign(nodes, BlankCode);
        terminal_.assign(nodes, 0);
        std::size_t begin = 0;
        for (std::size_t end : words.ends) {
            const Code* wordBegin = words.letters.data() + begin;
            const Code* wordEnd = words.letters.data() + end;
            Insert(wordBegin, wordEnd);
            Insert(std::make_reverse_iterator(wordEnd), std::make_reverse_iterator(wordBegin));
            begin = end;
        }
    }

    bool IsFilterLetter(Code code) const { return static_cast<unsigned>(code) - 1u < letterCount_; }
    int Longest() const { return longest_; }

    // The lines, as bits in the order of `strides`, along which some filter word may cover `centre`
    // (a filter letter): a word through the cell holds one of the three letter triples through
    // it, and the triples of all words are kept as bits. Cheap and nearly always none, which
    // spares the walks below; branch-free, as a mispredicted jump costs more than the tests.
    unsigned LinesMayCover(const Code* centre, const std::array<int, 4>& strides) const {
        if (trigrams_.empty()) return 0xFu;  // too many letters or too short words: the walks decide
        return MayCover(centre, strides[0]) | MayCover(centre, strides[1]) << 1 | MayCover(centre, strides[2]) << 2 |
               MayCover(centre, strides[3]) << 3;
    }

    // False when no filter word can start at `cell` and run on in steps of `step`.
    bool MayStartAt(const Code* cell, int step) const {
        if (trigrams_.empty()) return true;
        return (trigrams_[cell[0] * trigramWidth_ + cell[step]] >> cell[2 * step]) & 1u;
    }

    // Whether a word reads from `cell` on in steps of `step`, at least `minLength` letters long.
    // No word holds a blank, so the walk ends at the grid's border at the latest.
    bool WordFrom(const Code* cell, int step, int minLength) const {
        int node = rootChildren_[*cell];
        for (int length = 1; node != 0; ++length) {
            if (length >= minLength && terminal_[static_cast<std::size_t>(node)]) return true;
            cell += step;
            node = Child(node, *cell);
        }
        return false;
    }

private:
    // 1 when a triple through `centre` along `stride` belongs to some word.
    unsigned MayCover(const Code* centre, int stride) const {
        const unsigned before2 = centre[-2 * stride];
        const unsigned before = centre[-stride];
        const unsigned letter = *centre;
        const unsigned after = centre[stride];
        const unsigned after2 = centre[2 * stride];
        const std::uint64_t hits = (trigrams_[before2 * trigramWidth_ + before] >> letter) |
                                   (trigrams_[before * trigramWidth_ + letter] >> after) |
                                   (trigrams_[letter * trigramWidth_ + after] >> after2);
        return static_cast<unsigned>(hits & 1u);
    }
    int Child(int node, Code letter) const {
        int child = firstChild_[static_cast<std::size_t>(node)];
        while (child != 0 && nodeLetter_[static_cast<std::size_t>(child)] != letter)
            child = nextSibling_[static_cast<std::size_t>(child)];
        return child;
    }
    template <typename Iterator>
    void Insert(Iterator begin, Iterator end) {
        int node = 0;
        unsigned before2 = 0;
        unsigned before = 0;
        for (Iterator letter = begin; letter != end; ++letter) {
            if (before2 != 0 && !trigrams_.empty())
                trigrams_[before2 * trigramWidth_ + before] |= std::uint64_t{1} << *letter;
            before2 = before;
            before = *letter;
            int child = node == 0 ? rootChildren_[*letter] : Child(node, *letter);
            if (child == 0) {
                child = nodeCount_++;
                const auto added = static_cast<std::size_t>(child);
                nodeLetter_[added] = *letter;
                if (node == 0) {
                    rootChildren_[*letter] = child;
                } else {
                    nextSibling_[added] = firstChild_[static_cast<std::size_t>(node)];
                    firstChild_[static_cast<std::size_t>(node)] = child;
                }
            }
            node = child;
        }
        terminal_[static_cast<std::size_t>(node)] = 1;
    }

    unsigned letterCount_ = 0;
    int longest_ = 0;
    std::vector<int> rootChildren_;  // by letter
    // By node; node 0 is the root, so 0 also means no node.
    std::vector<int> firstChild_;
    std::vector<int> nextSibling_;
    std::vector<Code> nodeLetter_;
    std::vector<std::uint8_t> terminal_;
    int nodeCount_ = 1;
    unsigned trigramWidth_ = 0;
    std::vector<std::uint64_t> trigrams_;  // by first and second letter: the third letters as bits
};

// The grid while it is built: row-major codes inside a border of blanks, so a run of letters along
// any line ends at a blank without a bounds test.
struct Grid {
    static constexpr int Border = FilterIndex::GridBorder;
    int rows = 0;
    int cols = 0;
    int stride = 0;  // cols plus both borders
    std::vector<Code> cells;
    // Cell steps of the four line orientations: across, down and the two diagonals.
    std::array<int, 4> lineStrides{};

    Grid() = default;
    Grid(int rowCount, int colCount)
        : rows(rowCount), cols(colCount), stride(colCount + 2 * Border),
          cells(static_cast<std::size_t>((rowCount + 2 * Border) * (colCount + 2 * Border)), BlankCode),
          lineStrides{1, stride, stride + 1, stride - 1} {}
    int Index(int row, int col) const { return (row + Border) * stride + col + Border; }
    // The line of a cell step, as a bit in the order of `lineStrides`.
    unsigned LineOf(int cellStep) const {
        const int along = cellStep < 0 ? -cellStep : cellStep;
        unsigned line = 0;
        while (lineStrides[line] != along) ++line;
        return 1u << line;
    }
    Code& At(int row, int col) { return cells[static_cast<std::size_t>(Index(row, col))]; }
    Code At(int row, int col) const { return cells[static_cast<std::size_t>(Index(row, col))]; }
};

// The exact test behind `MayCover`: whether a filter word reads through `centre` along the line of
// `stride`.
bool WalkThrough(const FilterIndex& filters, const Code* centre, int stride) {
    // The trie holds every word both ways round, so walk from whichever side has fewer places to
    // begin at: while filling, the cells ahead are blank.
    const int reach = filters.Longest() - 1;
    int ahead = 0;
    while (ahead < reach && filters.IsFilterLetter(centre[(ahead + 1) * stride])) ++ahead;
    int back = 0;
    while (back < ahead && filters.IsFilterLetter(centre[-(back + 1) * stride])) ++back;
    if (back < ahead) {
        for (int begin = -back; begin <= 0; ++begin)
            if (filters.WordFrom(centre + begin * stride, stride, 1 - begin)) return true;
    } else {
        for (int end = 0; end <= ahead; ++end)
            if (filters.WordFrom(centre + end * stride, -stride, 1 + end)) return true;
    }
    return false;
}

// Whether a filter word reads through the cell at `index` in a straight line, along any line but
// those in `skipLines` (bits in the order of the grid's line strides).
bool FilterWordThrough(const FilterIndex& filters, const Grid& grid, int index, unsigned skipLines = 0) {
    const Code* centre = grid.cells.data() + index;
    if (!filters.IsFilterLetter(*centre)) return false;
    for (unsigned lines = filters.LinesMayCover(centre, grid.lineStrides) & ~skipLines; lines != 0; lines &= lines - 1)
        if (WalkThrough(filters, centre, grid.lineStrides[static_cast<std::size_t>(std::countr_zero(lines))]))
            return true;
    return false;
}

// Whether a filter word reads along a word's own line through one of the cells it wrote, given as
// offsets from `start` in steps of `step`, ascending. The grid held no filter word before the
// word, so every match on that line covers a written cell: one pass along the line serves them
// all.
bool FilterWordOnPath(const FilterIndex& filters, const Code* start, int step, const int* written, int writtenCount) {
    const int firstWritten = written[0];
    const int lastWritten = written[writtenCount - 1];
    int begin = firstWritten;
    while (begin > firstWritten - (filters.Longest() - 1) && filters.IsFilterLetter(start[(begin - 1) * step]))
        --begin;
    for (; begin <= lastWritten; ++begin) {
        const Code* first = start + begin * step;
        if (filters.MayStartAt(first, step) && filters.WordFrom(first, step, std::max(1, firstWritten - begin + 1)))
            return true;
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
        : grid_(config.rowSize, config.columnSize), config_(config), random_(random) {
        const FilterWords filterWords(config.filterWords, alphabet_);  // first into the alphabet
        const int cellCount = grid_.rows * grid_.cols;
        gridIndex_.reserve(static_cast<std::size_t>(cellCount));
        for (int row = 0; row < grid_.rows; ++row)
            for (int col = 0; col < grid_.cols; ++col) gridIndex_.push_back(grid_.Index(row, col));
        candidates_.resize(static_cast<std::size_t>(cellCount));
        tried_.resize(static_cast<std::size_t>(cellCount));
        const int longestSide = std::max(config.rowSize, config.columnSize);
        words_.reserve(order.size());
        std::size_t bytes = 0;
        for (const auto& word : config.words) bytes += word.size();
        wordLetters_.resize(bytes);
        Code* end = wordLetters_.data();
        for (std::size_t index : order) {
            Word word;
            word.listIndex = index;
            word.placedText = RemoveSpaces(config.words[index]);
            word.begin = static_cast<std::size_t>(end - wordLetters_.data());
            Code* wordEnd = alphabet_.AddText(word.placedText, end);
            word.length = static_cast<int>(wordEnd - end);
            // a word longer than both sides can never fit: it is not tried at all
            if (word.length > 0 && word.length <= longestSide) {
                words_.push_back(std::move(word));
                end = wordEnd;
            }
        }
        wordLetters_.resize(static_cast<std::size_t>(end - wordLetters_.data()));
        placed_.reserve(words_.size());
        written_.resize(static_cast<std::size_t>(longestSide));
        fillLetters_ = alphabet_.Codes(config.randomCharacters);
        letterCounts_.resize(alphabet_.Size());
        filters_ = FilterIndex(filterWords, alphabet_.Size());
    }

    // One attempt from an empty grid; returns how many words it placed.
    int PlaceWordsOnBoard() {
        std::fill(grid_.cells.begin(), grid_.cells.end(), BlankCode);
        std::fill(letterCounts_.begin(), letterCounts_.end(), 0);
        blankCount_ = grid_.rows * grid_.cols;
        placed_.clear();
        for (std::size_t i = 0; i < words_.size(); ++i) PlaceWordOnBoard(static_cast<int>(i));
        return static_cast<int>(placed_.size());
    }

    // Fills every blank cell with a letter that completes no filter word. False when some cell
    // cannot take any letter.
    bool Fill() {
        // The blank cells, row by row, listed without a branch per cell: which cells are blank is
        // as random as the board, so a branch would be mispredicted half the time.
        const int cellCount = grid_.rows * grid_.cols;
        int* blanks = candidates_.data();
        int blankCount = 0;
        for (int cell = 0; cell < cellCount; ++cell) {
            const int index = gridIndex_[static_cast<std::size_t>(cell)];
            blanks[blankCount] = index;
            blankCount += grid_.cells[static_cast<std::size_t>(index)] == BlankCode;
        }
        for (int blank = 0; blank < blankCount; ++blank) {
            const int index = blanks[blank];
            Code& cell = grid_.cells[static_cast<std::size_t>(index)];
            // Drawing from the full set first is the same draw as from a fresh copy; the copy
            // is only made once a letter has been refused.
            bool placed = false;
            if (!fillLetters_.empty()) {
                cell = fillLetters_[random_.Below(static_cast<std::uint32_t>(fillLetters_.size()))];
                placed = !FilterWordThrough(filters_, grid_, index);
                if (!placed) {
                    remaining_ = fillLetters_;
                    remaining_.erase(std::find(remaining_.begin(), remaining_.end(), cell));
                }
            }
            while (!placed && !remaining_.empty()) {
                const std::size_t pick = random_.Below(static_cast<std::uint32_t>(remaining_.size()));
                cell = remaining_[pick];
                remaining_.erase(remaining_.begin() + static_cast<std::ptrdiff_t>(pick));
                placed = !FilterWordThrough(filters_, grid_, index);
            }
            if (!placed) return false;
        }
        return true;
    }

    Board ToBoard(const std::vector<PlacedWord>& placed, const Grid& grid) const {
        Board board;
        board.rowSize = grid.rows;
        board.columnSize = grid.cols;
        board.boardCharacters.reserve(static_cast<std::size_t>(grid.rows));
        for (int row = 0; row < grid.rows; ++row) {
            std::u16string& line = board.boardCharacters.emplace_back(static_cast<std::size_t>(grid.cols), BlankCharacter);
            for (int col = 0; col < grid.cols; ++col)
                line[static_cast<std::size_t>(col)] = alphabet_.Letter(grid.At(row, col));
        }
        board.usedWords.reserve(placed.size());
        board.wordPlacements.reserve(placed.size());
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
    void PlaceWordOnBoard(int wordIndex) {
        const Word& placing = words_[static_cast<std::size_t>(wordIndex)];
        const Code* word = wordLetters_.data() + placing.begin;
        const int length = placing.length;
        const Code first = word[0];
        Code* cells = grid_.cells.data();
        const int* gridIndex = gridIndex_.data();
        const int cellCount = grid_.rows * grid_.cols;
        auto isCandidate = [&](int cell) {
            const Code letter = cells[gridIndex[cell]];
            return letter == BlankCode || letter == first;
        };
        int candidateCount = blankCount_ + letterCounts_[first];
        // Starts are drawn uniformly from the untried candidates: by rejection while they are
        // plentiful (no list to build), from an explicit list once few are left.
        tried_.assign(tried_.size(), false);
        int* candidates = candidates_.data();
        bool listed = false;
        int* written = written_.data();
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
            Code* start = cells + gridIndex[cell];

            std::array<Step, 4> steps = random_.Range(0, 100) < 75 ? DiagonalSteps : StraightSteps;
            std::size_t stepsLeft = steps.size();
            while (stepsLeft > 0) {
                const std::size_t take = random_.Below(static_cast<std::uint32_t>(stepsLeft));
                const Step step = steps[take];
                steps[take] = steps[--stepsLeft];

                const int endRow = startRow + (length - 1) * step.row;
                const int endCol = startCol + (length - 1) * step.col;
                if (endRow < 0 || endCol < 0 || endRow >= grid_.rows || endCol >= grid_.cols) continue;
                const int cellStep = step.row * grid_.stride + step.col;

                // Every cell blank or already the word's letter, and at least one blank. Tested
                // without early exits or a branch per cell, whose outcomes are as random as the board.
                bool anyBlank = false;
                bool clash = false;
                for (int i = 0; i < length; ++i) {
                    const Code letter = start[i * cellStep];
                    anyBlank |= letter == BlankCode;
                    clash |= (letter != BlankCode) & (letter != word[i]);
                }
                if (clash || !anyBlank) continue;

                int writtenCount = 0;
                for (int i = 0; i < length; ++i) {
                    Code& cell = start[i * cellStep];
                    written[writtenCount] = i;
                    writtenCount += cell == BlankCode;
                    cell = word[i];  // the letters already there are the word's own
                }
                // The grid held no filter word before this word, so any new one runs through a
                // cell written just now.
                bool spellsFilterWord = FilterWordOnPath(filters_, start, cellStep, written, writtenCount);
                const unsigned pathLine = grid_.LineOf(cellStep);
                for (int w = 0; w < writtenCount && !spellsFilterWord; ++w)
                    spellsFilterWord = FilterWordThrough(filters_, grid_,
                                                         static_cast<int>(start - cells) + written[w] * cellStep,
                                                         pathLine);
                if (spellsFilterWord) {
                    for (int w = 0; w < writtenCount; ++w) start[written[w] * cellStep] = BlankCode;
                    continue;
                }
                blankCount_ -= writtenCount;
                for (int w = 0; w < writtenCount; ++w) ++letterCounts_[word[written[w]]];
                placed_.push_back({wordIndex, startRow, startCol, step});
                return;
            }
        }
    }

    const BoardConfig& config_;
    Random& random_;
    Alphabet alphabet_;
    FilterIndex filters_;
    struct Word {
        std::size_t listIndex = 0;  // in config.words
        std::string placedText;     // spaces removed
        std::size_t begin = 0;      // in wordLetters_
        int length = 0;
    };
    std::vector<Word> words_;  // the words that can fit, longest first
    std::vector<Code> wordLetters_;
    std::vector<Code> fillLetters_;
    std::vector<Code> remaining_;
    std::vector<int> gridIndex_;  // grid index of each cell, row by row
    std::vector<int> candidates_;
    std::vector<char> tried_;
    std::vector<int> written_;
    std::vector<int> letterCounts_;  // by letter, on the grid
    int blankCount_ = 0;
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
    // Equal lengths keep their list order, as a stable sort would, without its buffer.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return lengths[a] != lengths[b] ? lengths[a] > lengths[b] : a < b; });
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
    Alphabet alphabet;
    const FilterWords words(config.filterWords, alphabet);
    Grid grid(board.rowSize, board.columnSize);
    for (int row = 0; row < grid.rows && row < static_cast<int>(board.boardCharacters.size()); ++row) {
        const auto& line = board.boardCharacters[static_cast<std::size_t>(row)];
        for (int col = 0; col < grid.cols && col < static_cast<int>(line.size()); ++col)
            grid.At(row, col) = alphabet.Add(line[static_cast<std::size_t>(col)]);
    }
    const FilterIndex filters(words, alphabet.Size());
    return FilterWordThrough(filters, grid, grid.Index(position.row, position.col));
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
