// The view rules that need no scene: snapping a drag, the word list layout, the clock text.
#include <gtest/gtest.h>

#include "wordsearch/CharacterGrid.h"
#include "wordsearch/WordList.h"
#include "wordsearch/WordSearchScreens.h"

namespace WordSearch {
namespace {

TEST(CharacterGridSnap, SnapsToEightDirectionsAndStaysOnTheBoard) {
    struct Case {
        Position start, target, end;
    };
    const std::vector<Case> cases = {
        {{2, 2}, {5, 3}, {5, 2}},    // mostly down: vertical
        {{2, 2}, {5, 4}, {5, 5}},    // near the diagonal: diagonal
        {{2, 2}, {3, 6}, {2, 6}},    // mostly across: horizontal
        {{2, 2}, {2, 2}, {2, 2}},    // one cell
        {{2, 2}, {0, 0}, {0, 0}},    // straight diagonal stays
        {{5, 9}, {1, 10}, {1, 9}},   // steep: vertical
        {{2, 8}, {6, 10}, {4, 10}},  // diagonal past the right edge: stops at the last column, rows shortened
        {{2, 2}, {6, 0}, {4, 0}},    // diagonal past the left edge
        {{9, 8}, {11, 10}, {11, 10}},
    };
    for (const auto& item : cases) {
        const Position end = CharacterGrid::SnapEnd(item.start, item.target, 12, 11);
        EXPECT_EQ(end, item.end) << item.target.row << "," << item.target.col << " gave " << end.row << "," << end.col;
    }
}

TEST(WordListLayoutGroup, SpreadsItemsOverRowsOfAboutEqualLength) {
    const std::vector<Engine::Vec2> sizes(6, Engine::Vec2{100, 40});
    const auto laid = WordListLayoutGroup::Lay(sizes, 10, 2, {5, 7, 3, 2});
    ASSERT_EQ(laid.positions.size(), 6u);
    EXPECT_FLOAT_EQ(laid.positions[2].x, 5 + 220);
    EXPECT_FLOAT_EQ(laid.positions[3].x, 5);  // the row ended after the third item
    EXPECT_FLOAT_EQ(laid.positions[3].y, 3 + 50);
    EXPECT_FLOAT_EQ(laid.size.x, 330 + 12);
    EXPECT_FLOAT_EQ(laid.size.y, 10 + 80 + 5);
    EXPECT_FLOAT_EQ(WordListLayoutGroup::Lay({}, 10, 2, {5, 7, 3, 2}).size.x, 12);
}

TEST(TopBar, FormatsTheTimeLeft) {
    EXPECT_EQ(TopBar::FormatTime(65.2f), "1:06");
    EXPECT_EQ(TopBar::FormatTime(9.5f), "0:10");
    EXPECT_EQ(TopBar::FormatTime(4), "0:04");
    EXPECT_EQ(TopBar::FormatTime(0), "0:00");
}

}  // namespace
}  // namespace WordSearch
