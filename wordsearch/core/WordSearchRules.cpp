/*
 * Carries words from a raw file to a judged line, keeping no state between calls.
 * CleanCategoryWords turns file text into a usable list, ChooseWords draws a puzzle's words from
 * it, and SortUsedWords orders what the generator placed. ReadLine turns two cells back into text
 * for the caller to compare. Randomness and logging come in as arguments, so the same input and
 * random sequence give the same result.
 */
#include "wordsearch/core/WordSearchRules.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <numeric>

namespace WordSearch {

namespace {

std::string Trim(const std::string& text) {
    const char* space = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(space);
    // Text of nothing but white space ends here, so the search from the back below is sure to find
    // a character.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

// A placeholder holds one digit, so "{10}" is copied as plain text, and so is "{1}" when only one
// value is given. Inserted values are not scanned again: a word that itself contains "{0}" comes
// out unchanged.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            static_cast<std::size_t>(pattern[i + 1] - '0') < values.size()) {
            out += values[static_cast<std::size_t>(pattern[i + 1] - '0')];
            // With the loop's own step this passes all three characters of the placeholder.
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// Changes only the letters a to z, whatever the locale. Bytes of multi-byte UTF-8 characters pass
// through untouched, so the text stays valid.
std::string ToUpper(const std::string& text) {
    std::string out = text;
    for (char& character : out)
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    return out;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    // Binary mode keeps line endings as stored; CleanCategoryWords removes the carriage returns
    // itself. An empty file gives an empty text, not none.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ToLower(const std::string& text) {
    std::string out = text;
    for (char& character : out)
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    return out;
}

// The tests run in the order duplicate, length, filter, and a word leaves at the first it fails,
// so it gets one warning at most. Words that pass keep their file order.
std::vector<std::string> CleanCategoryWords(const std::string& categoryName, const std::string& wordsFileText,
                                            int longestWordLength, const std::vector<std::string>& filterWords,
                                            const LogSink& log) {
    std::vector<std::string> words;
    std::size_t begin = 0;
    // The end position itself is allowed, so a text ending in a newline yields one last empty
    // piece, which is dropped. Without a final newline, begin becomes size + 1 after the last word
    // and the loop stops.
    while (begin <= wordsFileText.size()) {
        auto end = wordsFileText.find('\n', begin);
        if (end == std::string::npos) end = wordsFileText.size();
        std::string piece = wordsFileText.substr(begin, end - begin);
        piece.erase(std::remove(piece.begin(), piece.end(), '\r'), piece.end());
        piece = Trim(piece);
        // an empty line is no word: it would reach the generator as an empty word
        if (!piece.empty()) words.push_back(std::move(piece));
        begin = end + 1;
    }

    // Lowered once here and not for each word. An empty filter is left out because it would be
    // found in every word and empty the category.
    std::vector<std::string> lowerFilters;
    for (const auto& filter : filterWords)
        if (!filter.empty()) lowerFilters.push_back(ToLower(filter));

    std::vector<std::string> kept;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const std::string letters = RemoveSpaces(word);
        // "es krim" and "eskrim" are one word on the board
        const bool duplicated = std::any_of(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end(),
                                            [&](const std::string& later) { return RemoveSpaces(later) == letters; });
        // Only later words are compared, which is why the last occurrence stays: "cat", "dog",
        // "cat" leaves "dog", "cat". The time grows with the square of the list's length.
        if (duplicated) {
            Emit(log, LogLevel::Warning,
                 FormatText("[WordSearchController] A category word is duplicated. Category: {0}, Word: {1}",
                        {categoryName, word}));
            continue;
        }
        // Measured without spaces, as they take no cell: "es krim" needs room for 6 letters, not
        // 7.
        if (LetterCount(letters) > longestWordLength) {
            Emit(log, LogLevel::Warning,
                 FormatText("[WordSearchController] A category word is longer than the longest possible word that can fit "
                        "on any board. Category: {0}, Word: {1}",
                        {categoryName, word}));
            continue;
        }
        // A filter matches anywhere inside a word and in either case, so the filter "art" drops
        // "Party".
        const std::string lower = ToLower(word);
        auto filter = std::find_if(lowerFilters.begin(), lowerFilters.end(),
                                   [&](const std::string& f) { return lower.find(f) != std::string::npos; });
        if (filter != lowerFilters.end()) {
            Emit(log, LogLevel::Warning,
                 FormatText("[WordSearchController] A category word contains a filter word, it cannot be placed on a "
                        "board. Category: {0}, Word: {1}, Filter Word: {2}",
                        {categoryName, word, *filter}));
            continue;
        }
        kept.push_back(word);
    }
    return kept;
}

std::vector<std::string> ChooseWords(const std::vector<std::string>& categoryWords, const DifficultyInfo& difficulty,
                                     Random& random) {
    std::vector<std::string> sorted = categoryWords;
    // Longest first, which also brings words of equal length together; the runs below depend on
    // that.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return LetterCount(a) > LetterCount(b); });
    auto first = sorted.begin();
    while (first != sorted.end() && LetterCount(RemoveSpaces(*first)) > difficulty.maxWordLength) ++first;
    sorted.erase(sorted.begin(), first);

    std::vector<std::string> chosen;
    // A negative limit becomes 0 here, as the cast alone would turn it into a huge number.
    const auto maxWords = static_cast<std::size_t>(std::max(difficulty.maxWords, 0));
    // A divider below 1 asks for an even draw over the whole list. Leaving here also keeps the
    // division further down from dividing by zero.
    if (WordLengthChoiceDivider < 1) {
        while (chosen.size() < maxWords && !sorted.empty()) {
            const auto pick = random.Below(static_cast<std::uint32_t>(sorted.size()));
            chosen.push_back(sorted[pick]);
            sorted.erase(sorted.begin() + pick);
        }
        return chosen;
    }

    // One run for each word length, longest first: lengths 7, 7, 5, 4 give three runs of 2, 1 and
    // 1 words.
    std::vector<std::vector<std::string>> runs;
    for (const auto& word : sorted) {
        if (runs.empty() || LetterCount(runs.back().front()) != LetterCount(word)) runs.emplace_back();
        runs.back().push_back(word);
    }
    const int perGroup = static_cast<int>(runs.size()) / WordLengthChoiceDivider;
    auto anyLeft = [&] { return std::any_of(runs.begin(), runs.end(), [](const auto& run) { return !run.empty(); }); };
    // Passes repeat until the limit is reached or the words run out; without the second test a
    // short list would loop for ever.
    while (chosen.size() < maxWords && anyLeft()) {
        for (std::size_t k = 0; k < runs.size() && chosen.size() < maxWords; ++k) {
            // Later runs hold shorter words and give more per pass. With 6 runs and a divider of
            // 3, perGroup is 2, so runs 0 and 1 give one word, 2 and 3 give two, 4 and 5 give
            // three. With fewer than 3 runs perGroup is 0 and each gives one.
            const int takePerPass = perGroup < 1 ? 1 : static_cast<int>(k) / perGroup + 1;
            auto& run = runs[k];
            for (int taken = 0; taken < takePerPass && !run.empty() && chosen.size() < maxWords; ++taken) {
                const auto pick = random.Below(static_cast<std::uint32_t>(run.size()));
                chosen.push_back(run[pick]);
                // Taking the word out keeps it from being drawn twice. An emptied run stays in its
                // place, so k still stands for the same length on the next pass.
                run.erase(run.begin() + pick);
            }
        }
    }
    return chosen;
}

void SortUsedWords(Board& board, ModeInfo::SortType sortType, Random& random) {
    // Positions are sorted instead of the words, so one order can be applied to both words and
    // placements.
    std::vector<std::size_t> order(board.usedWords.size());
    std::iota(order.begin(), order.end(), 0);
    // A reference to the board's own list, which therefore must not be replaced until the copying
    // below is done.
    const auto& words = board.usedWords;
    switch (sortType) {
        // Shortest first, the reverse of ChooseWords; words of equal length keep the order they
        // came in.
        case ModeInfo::SortType::Length:
            std::stable_sort(order.begin(), order.end(),
                             [&](auto a, auto b) { return LetterCount(words[a]) < LetterCount(words[b]); });
            break;
        case ModeInfo::SortType::Alphabetical:
            // code by code, a prefix first: the order std::string compares in
            std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return words[a] < words[b]; });
            break;
        case ModeInfo::SortType::Random:
            // Fisher-Yates: a comparison answering at random is no ordering and can break a sort
            for (std::size_t i = order.size(); i > 1; --i)
                std::swap(order[i - 1], order[random.Below(static_cast<std::uint32_t>(i))]);
            break;
    }
    // placements travel with their words, so judging and highlighting keep matching pairs
    std::vector<std::string> sortedWords;
    std::vector<std::shared_ptr<const WordPlacement>> sortedPlacements;
    for (auto index : order) {
        sortedWords.push_back(words[index]);
        if (index < board.wordPlacements.size()) sortedPlacements.push_back(board.wordPlacements[index]);
    }
    board.usedWords = std::move(sortedWords);
    if (sortedPlacements.size() == board.wordPlacements.size()) board.wordPlacements = std::move(sortedPlacements);
}

// Both ends are included, so the same cell given twice reads as its single letter. Swapping the
// ends gives the letters in reverse.
std::optional<std::string> ReadLine(const Board& board, Position start, Position end) {
    if (!board.Contains(start) || !board.Contains(end)) return std::nullopt;
    const int rowSpan = end.row - start.row;
    const int colSpan = end.col - start.col;
    // Straight means one span is 0 or both are equally long: (0,0) to (2,3) is refused, while
    // (1,4) to (4,1) has spans 3 and -3 and passes.
    if (rowSpan != 0 && colSpan != 0 && std::abs(rowSpan) != std::abs(colSpan)) return std::nullopt;
    const int rowStep = Sign(rowSpan);
    const int colStep = Sign(colSpan);
    // The longer span covers all directions. From (1,4) to (4,1) the steps are 1 and -1 and the
    // count is 3, which reads (1,4), (2,3), (3,2), (4,1).
    const int steps = std::max(std::abs(rowSpan), std::abs(colSpan));
    std::u16string letters;
    for (int i = 0; i <= steps; ++i) {
        const Position cell{start.row + i * rowStep, start.col + i * colStep};
        // The stored rows are checked as well as the board's bounds, since a grid with too few or
        // too short rows would be read past its end. A negative index becomes huge in the cast and
        // is refused too.
        if (static_cast<std::size_t>(cell.row) >= board.boardCharacters.size()) return std::nullopt;
        const auto& row = board.boardCharacters[static_cast<std::size_t>(cell.row)];
        if (static_cast<std::size_t>(cell.col) >= row.size()) return std::nullopt;
        letters += row[static_cast<std::size_t>(cell.col)];
    }
    // Converted in one go at the end, because the caller compares the result with words held as
    // std::string.
    return ToUtf8(letters);
}

}  // namespace WordSearch
