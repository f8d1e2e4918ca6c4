// The generator's placement rules, checked on the boards it makes.
#include <gtest/gtest.h>

#include <chrono>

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

TEST(BoardCreator, AWordTooLongForBothSidesCostsNothing) {
    Random random(1);
    auto config = Config(6, 6, {"kucing", "kataterlalupanjang", "apel"});
    const auto started = std::chrono::steady_clock::now();
    auto board = BoardCreator::Generate(config, random);
    // far below the 2 s budget: the word is never tried
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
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
    const auto started = std::chrono::steady_clock::now();
    auto board = BoardCreator::Generate(Config(8, 8, {"apel", "", "jeruk"}), random,
                                        [&](LogLevel, const std::string& line) { warnings.push_back(line); });
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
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

}  // namespace
}  // namespace WordSearch
