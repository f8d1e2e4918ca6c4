// Board ids, the comma-separated board file, the neighbour rule and the path search.
#include <gtest/gtest.h>

#include "wordgame/core/LocalDate.h"
#include "wordgame/core/WordBoard.h"

namespace {

using namespace Corvane::WordGame;

TEST(BoardIdTest, BlanksBecomeUnderscoresAndOnlyPlainNamesAreRead) {
    EXPECT_EQ(FormatBoardId("Buah Buahan", 3), "Buah_Buahan_3");
    EXPECT_EQ(FormatBoardId("DailyPuzzle", 0), "DailyPuzzle_0");
    EXPECT_EQ(BoardResourcePath("Hewan_2"), "WordGameBoardFiles/Hewan_2");
    // An id becomes part of a resource path, so slashes of either kind, two dots in a row even
    // inside a name, and an empty id are all refused. The id with the embedded null needs its
    // explicit length of 3; built from the literal alone, the string would stop after "a".
    struct Case {
        std::string id;
        bool plain;
    } cases[] = {{"Hewan_0", true},     {"Buah_Buahan_12", true}, {"", false},          {"../save.dat_0", false},
                 {"a/b_0", false},      {"..", false},            {"a\\b", false},      {std::string("a\0b", 3), false},
                 {"x..y_1", false},     {"Di_Rumah_3", true}};
    for (const Case& c : cases) EXPECT_EQ(IsPlainBoardId(c.id), c.plain) << c.id;
}

TEST(BoardFileTest, ReadsSizeWordsAndTilesRowByRow) {
    std::string why;
    // Each tile takes three characters: the used flag, the letter flag and the letter. Tile 4 is
    // therefore characters 12 to 14 of the last field, "11g". The newline at the end is accepted
    // on reading and is not written back.
    auto board = ParseWordBoard("Hewan_0,3,ayam_gajah,11a11y11a11h11g11m11a11j11a\n", why);
    ASSERT_TRUE(board) << why;
    EXPECT_EQ(board->id, "Hewan_0");
    EXPECT_EQ(board->size, 3);
    EXPECT_EQ(board->words, (std::vector<std::string>{"ayam", "gajah"}));
    ASSERT_EQ(board->wordTiles.size(), 9u);
    EXPECT_TRUE(board->wordTiles[4].hasLetter);
    EXPECT_EQ(board->wordTiles[4].letter, 'g');
    EXPECT_EQ(FormatWordBoard(*board), "Hewan_0,3,ayam_gajah,11a11y11a11h11g11m11a11j11a");
}

TEST(BoardFileTest, TilesWithoutTheLetterFlagAreEmpty) {
    std::string why;
    // A 2x2 board with one empty corner; its third character is anything.
    auto board = ParseWordBoard("T_0,2,abc,11a11b10z11c", why);
    ASSERT_TRUE(board) << why;
    // Tile 2 is "10z": used, but without a letter, so its z never reaches the grid, which holds 0
    // there. The tile still counts towards the four that a 2x2 board must list.
    EXPECT_FALSE(board->wordTiles[2].hasLetter);
    EXPECT_TRUE(board->wordTiles[2].used);
    EXPECT_EQ(LetterGrid::Of(*board).letters[2], 0);
}

TEST(BoardFileTest, RefusesBrokenFilesWithTheReason) {
    // Some inputs are built so that one particular rule catches them. "ab_ab" has exactly the
    // letters of its tiles, so only the repeat is wrong. "11a11b" brings 6 characters where 2 * 2
    // * 3 = 12 are needed. The last board does hold a, b and c, but on tiles 0, 2 and 8 of a 3x3
    // board, where none touches another.
    struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "fields"},
        {"T_0,3,cat", "fields"},
        {"T_0,3,cat,dog,11c", "fields"},
        {"T_0,0,cat,", "size 0"},
        {"T_0,-2,cat,11c", "size -2"},
        {"T_0,three,cat,11c", "not a decimal"},
        {"T_0,3 ,cat,11c", "not a decimal"},
        {"T_0,99999999999,cat,11c", "not a decimal"},
        {"T_0,9,cat,11c", "size 9"},
        {"T_0,2,ab,11a11b", "tile field"},
        {"T_0,2,,11a11b11c11d", "no words"},
        {"T_0,2,ab__cd,11a11b11c11d", "empty word"},
        {"T_0,2,ab_ab,11a11b11a11b", "twice"},
        {"T_0,2,ab,11a11b11c11d", "not the board's letters"},
        {"T_0,2,abcd_e,11a11b11c11d", "not the board's letters"},
        {"../x,2,abcd,11a11b11c11d", "not a plain name"},
        {"T_0,3,abc,11a10x11b10x10x10x10x10x11c", "cannot spell"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ParseWordBoard(c.text, why)) << c.text;
        // Only a fragment is looked for, so the wording around it may change as long as the
        // refusal names its cause.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " -> " << why;
    }
}

TEST(NeighbourTest, EightSurroundingPositionsOnAFourByFourBoard) {
    // Tile 5 lies in row 1, column 1, so its neighbours are the tiles of rows 0 to 2 and columns 0
    // to 2, without tile 5 itself.
    std::vector<int> neighbours;
    for (int i = 0; i < 16; ++i)
        if (AreNeighbourTiles(5, i, 4)) neighbours.push_back(i);
    EXPECT_EQ(neighbours, (std::vector<int>{0, 1, 2, 4, 6, 8, 9, 10}));
    // Tile 3 ends row 0 and tile 4 starts row 1: consecutive indices, but three columns apart.
    EXPECT_FALSE(AreNeighbourTiles(3, 4, 4)) << "row ends do not wrap";
    EXPECT_FALSE(AreNeighbourTiles(5, 5, 4));
}

TEST(PathSearchTest, FindsEveryPathAndTheChecksSayWhyABoardStrands) {
    std::string why;
    // "aba" reads both ways along the same tiles: two paths.
    auto twice = ParseWordBoard("T_0,2,aba_c,11a11b11a11c", why);
    ASSERT_TRUE(twice) << why;
    // The two paths are 0, 1, 2 and 2, 1, 0. ParseWordBoard accepts such a board all the same; it
    // is CheckBoardPlayable that reports it.
    EXPECT_EQ(FindWordPaths(LetterGrid::Of(*twice), "aba").size(), 2u);
    EXPECT_NE(CheckBoardPlayable(*twice).find("more than one path"), std::string::npos);

    // "ab" on a line of a, b, a: spelled from either a.
    auto shared = ParseWordBoard("T_0,3,ab_ac_dd_ee,11a11b11a11c11d11d11e11e11-", why);
    EXPECT_FALSE(shared) << "nine tiles, eight letters in the words";

    auto sound = ParseWordBoard("Hewan_0,3,ayam_gajah,11a11y11a11h11g11m11a11j11a", why);
    ASSERT_TRUE(sound) << why;
    // An empty text means that no problem was found.
    EXPECT_EQ(CheckBoardPlayable(*sound), "");
    auto paths = FindWordPaths(LetterGrid::Of(*sound), "gajah");
    ASSERT_EQ(paths.size(), 1u);
    // Going 4, 6, 7, 8 also spells "gaja", but tile 8 does not touch the h on tile 3, so only the
    // way through tile 8 first reaches the end.
    EXPECT_EQ(paths[0], (std::vector<int>{4, 8, 7, 6, 3}));
}

TEST(LocalDateTest, DatesAndCountdownTexts) {
    EXPECT_EQ(FormatDate({2026, 1, 5}), "20260105");
    EXPECT_EQ(ParseDate("20261231"), (LocalDate{2026, 12, 31}));
    // "20260230" has the right shape but names a day February lacks; the others fail on length, on
    // characters that are not digits, or on the month.
    for (const char* bad : {"2026123", "20261301", "20260230", "2026-1-1", "", "abcdefgh", "202612311"})
        EXPECT_FALSE(ParseDate(bad)) << bad;
    EXPECT_EQ(NextDay({2026, 12, 31}), (LocalDate{2027, 1, 1}));
    EXPECT_EQ(NextDay({2028, 2, 28}), (LocalDate{2028, 2, 29}));
    // Hours wrap at a full day: 25 * 3600 + 600 seconds reads 01:10:00, not 25:10:00. Zero and
    // negative spans both read 00:00:00.
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {{3 * 3600 + 5, "03:00:05"},   {7 * 3600 + 5 * 60 + 9, "07:05:09"}, {25 * 3600 + 600, "01:10:00"},
                 {0, "00:00:00"},              {-5, "00:00:00"},                    {23 * 3600 + 59 * 60 + 59, "23:59:59"}};
    for (const Case& c : cases) EXPECT_EQ(FormatCountdown(c.seconds), c.text) << c.seconds;
}

}  // namespace
