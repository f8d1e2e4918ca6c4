// Tiles of a word, the scramble, the guard against an already solved row, reading the row.
#include <gtest/gtest.h>

#include "ScriptedRandom.h"
#include "scrambled/core/LetterRow.h"

namespace ScrambledWordGame {
namespace {

using Testing::ScriptedRandom;

// Exercises the row rules from word to finished row: TileTexts splits a word, ScrambleOrder picks
// an order, SolvedGuardMove catches a row that already spells the answer, and ReadRow turns cells
// back into text for comparison with AnswerOf. CellsOf puts a cell with its flag false in front of
// the tiles, as the row's template. ReadRow must skip that cell, and row positions count it, so
// the first visible tile sits at index 1, not 0.
std::vector<RowCell> CellsOf(const std::vector<std::string>& texts, bool withHiddenTemplate = true) {
    std::vector<RowCell> cells;
    if (withHiddenTemplate) cells.push_back({"?", false});
    for (const std::string& text : texts) cells.push_back({text, true});
    return cells;
}

TEST(TileTexts, LetterModeMakesOneTilePerCharacterSpacesIncluded) {
    auto tiles = TileTexts("KATA BUKU", 1);
    ASSERT_EQ(tiles.size(), 9u);
    EXPECT_EQ(tiles[4], " ");
    EXPECT_EQ(AnswerOf("KATA BUKU", 1), "KATA BUKU");
    EXPECT_EQ(ReadRow(CellsOf(tiles)), "KATA BUKU");
    EXPECT_EQ(TileTexts("A", 1).size(), 1u);
}

TEST(TileTexts, WholeWordModeMakesWordTilesAndJoinsTheAnswer) {
    auto tiles = TileTexts("SAYA MAKAN NASI", 3);
    EXPECT_EQ(tiles, (std::vector<std::string>{"SAYA", "MAKAN", "NASI"}));
    EXPECT_EQ(AnswerOf("SAYA MAKAN NASI", 3), "SAYAMAKANNASI");
    EXPECT_EQ(WholeWordCellWidth("SAYAMAKANNASI", 3), 216);
    EXPECT_EQ(ReadRow(CellsOf(tiles)), "SAYAMAKANNASI");
}

TEST(TileTexts, DoubleSpaceInWholeWordModeCanNeverBeSolved) {
    auto tiles = TileTexts("IBU  MASAK", 3);
    EXPECT_EQ(tiles, (std::vector<std::string>{"IBU", "", "MASAK"}));
    std::string answer = AnswerOf("IBU  MASAK", 3);
    // Whatever the order, the empty tile reads as a space the answer lacks.
    std::vector<std::string> order = tiles;
    // next_permutation only steps upward and stops at the last order, so the sorted start is what
    // makes the loop visit all 6 orders of the three tiles.
    std::sort(order.begin(), order.end());
    do {
        EXPECT_NE(ReadRow(CellsOf(order)), answer);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ScrambleOrder, EachChildGoesFrontOrBackByItsDrawInTurn) {
    // Positions are taken in turn from the current row, not from the starting one. With draws of
    // 0, row 0 1 2 becomes 1 2 0, then position 1 holds child 2 and gives 1 0 2, then position 2
    // holds child 2 again and nothing changes.
    struct Case {
        std::deque<float> draws;
        std::vector<size_t> order;
    } cases[] = {
        {{1.f, 1.f, 1.f}, {2, 1, 0}},
        {{0.f, 0.f, 0.f}, {1, 0, 2}},  // a child moved back is taken again later
        {{0.5f, 0.9f, 0.2f}, {2, 1, 0}},  // 0.5 is not above 0.5: back
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        random.floats = c.draws;
        EXPECT_EQ(ScrambleOrder(3, random), c.order);
    }
}

TEST(ScrambleOrder, AlwaysAPermutation) {
    SeededRandom random(7);
    for (int trial = 0; trial < 200; ++trial) {
        auto order = ScrambleOrder(11, random);
        // Once sorted, the values 0 to 10 must each stand at their own index, so a child taken
        // twice shows up as a mismatch.
        std::sort(order.begin(), order.end());
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
    }
}

TEST(SolvedGuard, MovesTheFirstVisibleTileBackOnlyWhenTheRowSpellsTheAnswer) {
    auto solved = CellsOf({"A", "P", "I"});
    EXPECT_EQ(SolvedGuardMove(solved, "API"), std::optional<size_t>(1));
    auto scrambled = CellsOf({"P", "A", "I"});
    EXPECT_FALSE(SolvedGuardMove(scrambled, "API"));

    // Equal letters spell the answer in every order: the guard moves, the row still reads it.
    auto equal = CellsOf({"O", "O"});
    auto move = SolvedGuardMove(equal, "OO");
    ASSERT_TRUE(move);
    // The cell is copied before the erase, which destroys the original and shifts the later cells
    // down.
    RowCell moved = equal[*move];
    equal.erase(equal.begin() + static_cast<std::ptrdiff_t>(*move));
    equal.push_back(moved);
    EXPECT_EQ(ReadRow(equal), "OO");
}

TEST(ExchangeChildren, OnlyTheTwoChildrenMove) {
    std::vector<std::string> children{"template", "K", "A", "T"};
    ExchangeChildren(children, 1, 3);
    EXPECT_EQ(children, (std::vector<std::string>{"template", "T", "A", "K"}));
    ExchangeChildren(children, 1, 9);  // out of range: nothing
    EXPECT_EQ(children[1], "T");
}

}  // namespace
}  // namespace ScrambledWordGame
