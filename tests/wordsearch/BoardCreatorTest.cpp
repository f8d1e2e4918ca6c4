// The generator's placement rules, checked on the boards it makes.
#include <gtest/gtest.h>

#include <algorithm>

#include "wordsearch/core/BoardCreator.h"
#include "wordsearch/core/WordSearchRules.h"

namespace WordSearch {
namespace {

BoardConfig Config(int rows, int columns, std::vector<std::string> words, std::vector<std::string> filters = {}) {
    BoardConfig config;
    config.rowSize = rows;
    config.columnSize = columns;
    config.words = std::move(words);
    config.filterWords = std::move(filters);
    return config;
}

// Every placement spells its word on the board, and no filter word reads anywhere.
void ExpectSound(const Board& board, const BoardConfig& config) {
    ASSERT_EQ(board.boardCharacters.size(), static_cast<std::size_t>(board.rowSize));
    for (const auto& row : board.boardCharacters) {
        ASSERT_EQ(row.size(), static_cast<std::size_t>(board.columnSize));
        for (char16_t letter : row) EXPECT_NE(letter, BlankCharacter);
    }
    ASSERT_EQ(board.usedWords.size(), board.wordPlacements.size());
    for (std::size_t i = 0; i < board.usedWords.size(); ++i) {
        const auto& placement = *board.wordPlacements[i];
        EXPECT_EQ(placement.word, RemoveSpaces(board.usedWords[i]));
        EXPECT_EQ(ReadLine(board, placement.startingPosition, placement.EndPosition()), placement.word);
    }
    for (int row = 0; row < board.rowSize; ++row)
        for (int col = 0; col < board.columnSize; ++col)
            EXPECT_FALSE(BoardCreator::CheckForFilterWord(config, board, {row, col})) << row << "," << col;
}

// The rule read straight from its wording: some filter word lies in a straight line through `at`,
// in any of the eight directions, every letter on the board. Independent of the generator's index.
bool RuleFindsFilterWord(const std::vector<std::string>& filterWords, const Board& board, Position at) {
    constexpr int Steps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    const char16_t letter = board.At(at);
    if (letter == BlankCharacter) return false;
    for (const auto& text : filterWords) {
        const std::u16string word = ToUtf16(text);
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (word[k] != letter) continue;
            for (const auto& step : Steps) {
                bool reads = true;
                for (std::size_t i = 0; i < word.size() && reads; ++i) {
                    const int offset = static_cast<int>(i) - static_cast<int>(k);
                    const Position cell{at.row + offset * step[0], at.col + offset * step[1]};
                    reads = board.Contains(cell) && board.At(cell) == word[i];
                }
                if (reads) return true;
            }
        }
    }
    return false;
}

// Code points of a UTF-8 text, each as its own UTF-8 string.
std::vector<std::string> Letters(const std::string& text) {
    std::vector<std::string> letters;
    for (char16_t letter : ToUtf16(text)) letters.push_back(ToUtf8(letter));
    return letters;
}

// Sixty-eight different letters, none of them a, b, c or z: more than a table by letter pair takes.
std::string ManyLetters() {
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char16_t letter = u'\u00e0'; letter <= u'\u00ff'; ++letter) letters += ToUtf8(letter);
    return letters;
}

TEST(BoardCreator, PlacesEveryFittingWordLongestFirstWithoutFilterWords) {
    Random random(7);
    for (int round = 0; round < 40; ++round) {
        auto config = Config(10, 10, {"kucing", "apel", "gajah", "rambutan", "ikan", "semangka", "bola"},
                             {"tai", "kontol", "babi"});
        auto board = BoardCreator::Generate(config, random);
        ASSERT_TRUE(board);
        ASSERT_EQ(board->usedWords.size(), config.words.size());
        for (std::size_t i = 1; i < board->usedWords.size(); ++i)
            EXPECT_GE(board->usedWords[i - 1].size(), board->usedWords[i].size());
        ExpectSound(*board, config);
    }
}

TEST(BoardCreator, UsesDiagonalsAboutThreeTimesInFour) {
    Random random(3);
    int diagonal = 0;
    int total = 0;
    for (int round = 0; round < 300; ++round) {
        auto board = BoardCreator::Generate(Config(12, 12, {"abc", "def", "ghi", "jkl"}), random);
        for (const auto& placement : board->wordPlacements) {
            ++total;
            diagonal += placement->verticalDirection != 0 && placement->horizontalDirection != 0;
        }
    }
    const double share = static_cast<double>(diagonal) / total;
    EXPECT_GT(share, 0.68);
    EXPECT_LT(share, 0.82);
}

// A search that never places every word asks to stop after each attempt until told to; these
// boards are placed in the first few.
constexpr int kAttemptsBeforeStopping = 50;

TEST(BoardCreator, AWordTooLongForBothSidesCostsNothing) {
    Random random(1);
    auto config = Config(6, 6, {"kucing", "kataterlalupanjang", "apel"});
    // Were the long word tried, no attempt would ever place every word and the search would run
    // until stopped; left out, it ends on its own after a few attempts.
    int asked = 0;
    auto board = BoardCreator::Generate(config, random, {}, [&] { return ++asked >= kAttemptsBeforeStopping; });
    EXPECT_LT(asked, kAttemptsBeforeStopping);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->usedWords, (std::vector<std::string>{"kucing", "apel"}));
}

TEST(BoardCreator, AWordInsideAnotherIsNeverLaidOverIt) {
    Random random(11);
    for (int round = 0; round < 60; ++round) {
        auto config = Config(6, 6, {"kucing", "kuc"});
        auto board = BoardCreator::Generate(config, random);
        ASSERT_TRUE(board);
        ASSERT_EQ(board->wordPlacements.size(), 2u);
        const auto& longWord = *board->wordPlacements[0];
        const auto& shortWord = *board->wordPlacements[1];
        bool allOnLongWord = true;
        for (int i = 0; i < shortWord.Length(); ++i) {
            bool onLong = false;
            for (int k = 0; k < longWord.Length(); ++k) onLong = onLong || shortWord.CellAt(i) == longWord.CellAt(k);
            allOnLongWord = allOnLongWord && onLong;
        }
        EXPECT_FALSE(allOnLongWord);
    }
}

TEST(BoardCreator, RefusesAPlacementThatCompletesAFilterWord) {
    // "ab" and "bc" share their b in "abc" on a small board: those placements are refused and
    // their letters removed, so "abc" never reads anywhere
    Random random(5);
    for (int round = 0; round < 50; ++round) {
        auto config = Config(3, 3, {"ab", "bc"}, {"abc"});
        config.randomCharacters = "xyz";
        auto board = BoardCreator::Generate(config, random);
        ASSERT_TRUE(board);
        ExpectSound(*board, config);
    }
}

TEST(BoardCreator, KeepsTheSpacedFormInUsedWords) {
    Random random(2);
    auto config = Config(10, 10, {"es krim", "roti"});
    auto board = BoardCreator::Generate(config, random);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->usedWords[0], "es krim");
    EXPECT_EQ(board->wordPlacements[0]->word, "eskrim");
    ExpectSound(*board, config);
}

TEST(BoardCreator, FillingThatCannotAvoidAFilterWordFailsWithItsError) {
    Random random(1);
    auto config = Config(1, 2, {}, {"xx"});
    config.randomCharacters = "x";
    std::vector<std::string> errors;
    auto board = BoardCreator::Generate(config, random, [&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    EXPECT_FALSE(board);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "[WordSearch] A random character could not be placed because all letters in the randomCharacters list "
              "create a word in filterWords.");
}

TEST(BoardCreator, AnEmptyWordWarnsOnceAndDoesNotHoldTheSearch) {
    Random random(1);
    std::vector<std::string> warnings;
    int asked = 0;
    auto board = BoardCreator::Generate(
        Config(8, 8, {"apel", "", "jeruk"}), random,
        [&](LogLevel, const std::string& line) { warnings.push_back(line); },
        [&] { return ++asked >= kAttemptsBeforeStopping; });
    EXPECT_LT(asked, kAttemptsBeforeStopping);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->usedWords.size(), 2u);
    EXPECT_EQ(warnings, (std::vector<std::string>{"[WordSearch] One of the words is an empty string."}));
}

TEST(BoardCreator, TheSameSeedMakesTheSameBoard) {
    auto config = Config(12, 12, {"kucing", "apel", "gajah", "rambutan", "ikan"}, {"tai"});
    Random first(99);
    Random second(99);
    auto a = BoardCreator::Generate(config, first);
    auto b = BoardCreator::Generate(config, second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->boardCharacters, b->boardCharacters);
}

TEST(BoardCreator, FilterCheckReadsBothWaysInEveryDirection) {
    BoardConfig config;
    config.filterWords = {"abc"};
    struct Case {
        std::vector<std::u16string> rows;
        Position at;
        bool found;
    };
    const std::vector<Case> cases = {
        {{u"abc", u"xxx", u"xxx"}, {0, 1}, true},   // across
        {{u"cba", u"xxx", u"xxx"}, {0, 0}, true},   // across, backwards
        {{u"axx", u"bxx", u"cxx"}, {2, 0}, true},   // down
        {{u"axx", u"xbx", u"xxc"}, {1, 1}, true},   // diagonal
        {{u"xxa", u"xbx", u"cxx"}, {0, 2}, true},   // the other diagonal
        {{u"abx", u"xxc", u"xxx"}, {0, 1}, false},  // not straight
        {{u"abc", u"xxx", u"xxx"}, {1, 1}, false},  // not through the cell
    };
    for (const auto& item : cases) {
        Board board;
        board.rowSize = 3;
        board.columnSize = 3;
        board.boardCharacters = item.rows;
        EXPECT_EQ(BoardCreator::CheckForFilterWord(config, board, item.at), item.found)
            << ToUtf8(item.rows[0]) << "/" << ToUtf8(item.rows[1]) << "/" << ToUtf8(item.rows[2]);
    }
}

// Random grids over few letters, so that filter words turn up often: the check must find exactly
// what the rule finds, in every direction, for short words, for letters beyond ASCII and when the
// board holds more letters than a table by letter pair can index.
TEST(BoardCreator, FilterCheckAgreesWithTheRuleOnRandomGrids) {
    struct Case {
        const char* name;
        std::string letters;  // drawn for every cell
        std::vector<std::string> filterWords;
        std::string leading = {};  // written first, row by row, to widen the board's alphabet
    };
    const std::vector<Case> cases = {
        {"three letters, words of three and four", "abc", {"abc", "cab", "bbca"}},
        {"words shorter than three", "ab", {"aba", "bb", "a b"}},
        {"a single letter", "abcd", {"d", "abc"}},
        {"a word longer than the board", "ab", {"abababababab", "bab"}},
        {"letters beyond ASCII", "дом", {"дом", "омм"}},
        {"letters outside the filter words", "abxy", {"ab", "bxa"}},
        {"more board letters than a pair table takes", "abc", {"abc", "cba", "bcb"}, ManyLetters()},
    };
    Random random(23);
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        BoardConfig config;
        config.filterWords = item.filterWords;
        const auto letters = Letters(item.letters);
        const auto leading = Letters(item.leading);
        for (int round = 0; round < 150; ++round) {
            Board board;
            board.rowSize = 1 + static_cast<int>(random.Below(9));
            board.columnSize = 1 + static_cast<int>(random.Below(9));
            if (!leading.empty()) board.rowSize = board.columnSize = 12;
            std::size_t next = 0;
            for (int row = 0; row < board.rowSize; ++row) {
                std::string line;
                for (int col = 0; col < board.columnSize; ++col, ++next)
                    line += next < leading.size() ? leading[next] : letters[random.Below(static_cast<std::uint32_t>(letters.size()))];
                board.boardCharacters.push_back(ToUtf16(line));
            }
            for (int row = 0; row < board.rowSize; ++row)
                for (int col = 0; col < board.columnSize; ++col)
                    ASSERT_EQ(BoardCreator::CheckForFilterWord(config, board, {row, col}),
                              RuleFindsFilterWord(config.filterWords, board, {row, col}))
                        << "at " << row << "," << col << " of\n"
                        << [&] {
                               std::string rows;
                               for (const auto& line : board.boardCharacters) rows += ToUtf8(line) + "\n";
                               return rows;
                           }();
        }
    }
}

// Words and filling drawn from the letters of the filter words, so placements cross into filter
// words in every direction and the filling keeps meeting them: no finished board may hold one.
TEST(BoardCreator, NoBoardHoldsAFilterWordWhereverTheWordsCross) {
    std::vector<std::string> wideWords;  // seventy letters between them
    const auto letters = Letters(ManyLetters());
    for (std::size_t begin = 0; begin < letters.size(); begin += 10) {
        std::string word = "ab";
        for (std::size_t i = begin; i < std::min(begin + 10, letters.size()); ++i) word += letters[i];
        wideWords.push_back(word);
    }
    struct Case {
        const char* name;
        int rows;
        int columns;
        std::vector<std::string> words;
        std::vector<std::string> filterWords;
        std::string randomCharacters;
    };
    const std::vector<Case> cases = {
        {"three letters", 6, 6, {"abca", "bcab", "cabc", "aabb", "ccab"}, {"abab", "cbac", "acca", "bbb"}, "abcz"},
        {"a two-letter filter word", 6, 7, {"abc", "bca", "cab", "acb"}, {"cc", "bab", "aca"}, "abcz"},
        {"a one-letter filter word", 5, 5, {"kol", "lok", "olk"}, {"q", "lol", "oko"}, "qklox"},
        {"one row", 1, 9, {"abc", "cba", "bca"}, {"bcb", "aa", "cac"}, "abcz"},
        {"one column", 9, 1, {"abc", "cba", "bca"}, {"bcb", "aa", "cac"}, "abcz"},
        {"letters beyond ASCII", 6, 6, {"дада", "мама", "дом", "одом"}, {"мад", "ддд", "аоа"}, "дамоx"},
        {"seventy letters on the board", 12, 12, wideWords, {"aba", "bab", "aab", "bba"}, "abz"},
    };
    Random random(41);
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        auto config = Config(item.rows, item.columns, item.words, item.filterWords);
        config.randomCharacters = item.randomCharacters;
        int boards = 0;
        for (int round = 0; round < 60; ++round) {
            int attempts = 0;
            // a fixed number of attempts rather than the time budget, so runs repeat exactly
            auto board = BoardCreator::Generate(config, random, {}, [&] { return ++attempts >= 20; });
            ASSERT_TRUE(board);  // the last random character is never in a filter word
            ++boards;
            ASSERT_EQ(board->usedWords.size(), board->wordPlacements.size());
            for (const auto& placement : board->wordPlacements)
                EXPECT_EQ(ReadLine(*board, placement->startingPosition, placement->EndPosition()), placement->word);
            for (int row = 0; row < board->rowSize; ++row)
                for (int col = 0; col < board->columnSize; ++col) {
                    ASSERT_NE(board->At({row, col}), BlankCharacter);
                    ASSERT_FALSE(RuleFindsFilterWord(config.filterWords, *board, {row, col})) << row << "," << col;
                }
        }
        EXPECT_EQ(boards, 60);
    }
}

}  // namespace
}  // namespace WordSearch
