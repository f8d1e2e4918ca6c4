// The save file's layout, its reading back, and what happens to parts that do not fit.
#include <gtest/gtest.h>

#include "wordgame/core/SaveFile.h"

namespace {

using namespace Corvane::WordGame;

// Builds a 3x3 board with rows "aya", "hgm", "aja" and two words. Tiles 0, 1, 2 and 5 spell
// "ayam", so marking them Found agrees with foundWords[0]. The shown hint {1, 0} is word 1, letter
// 0: the g of "gajah".
BoardState SampleState() {
    std::string why;
    auto board = ParseWordBoard("Hewan_0,3,ayam_gajah,11a11y11a11h11g11m11a11j11a", why);
    BoardState state = BoardState::New(*board);
    state.foundWords[0] = true;
    for (int tile : {0, 1, 2, 5}) state.tileStates[static_cast<size_t>(tile)] = BoardState::TileState::Found;
    state.nextHintIndex = 1;
    state.hintLettersShown = {{1, 0}};
    return state;
}

// Compares the whole text, so key order, the mixed capitalisation of the keys and the numbers for
// tile states (1 for Found, 2 for the other tiles here) are all pinned. Changing any of them in
// the writer fails here.
TEST(SaveFileTest, WritesTheExactLayoutAndReadsItBack) {
    SaveData data;
    data.currentHints = 4;
    data.activeCategory = "Hewan";
    data.activeLevelIndex = 0;
    data.activeDailyPuzzleIndex = 2;
    data.nextDailyPuzzleAt = {2026, 12, 24};
    data.levelsToCompleteBeforeAd = 1;
    data.savedBoardStates["Hewan_0"] = SampleState();
    data.completedLevels = {"Alam_0", "DailyPuzzle_2"};
    const std::string text = WriteSaveText(data);
    EXPECT_EQ(text,
              R"({"currentHints":4,"activeCategory":"Hewan","activeLevelIndex":0,"ActiveDailyPuzzleIndex":2,)"
              R"("NextDailyPuzzleAt":"20261224","LevelsToCompleteBeforeAd":1,"savedBoardStates":[{"wordBoardId":"Hewan_0",)"
              R"("wordBoardSize":3,"nextHintIndex":1,"words":["ayam","gajah"],"foundWords":[true,false],)"
              R"("tileStates":[1,1,1,2,2,1,2,2,2],"tileLetters":["a","y","a","h","g","m","a","j","a"],)"
              R"("hintLetters":["1,0"]}],"completedLevels":["Alam_0","DailyPuzzle_2"]})");
    // The pair holds the fallback hint count and the fallback number of levels before an ad, in
    // that order.
    SaveReadResult read = ReadSaveText(text, {3, 3});
    EXPECT_TRUE(read.readable);
    EXPECT_TRUE(read.problems.empty()) << read.problems[0];
    // Writing the read data again compares every saved field at once, without needing equality on
    // SaveData.
    EXPECT_EQ(WriteSaveText(read.data), text);
}

// An absent key reads as zero or empty and is no problem: hints become 0, not the 3 passed in, and
// the daily index 0, not -1.
TEST(SaveFileTest, MissingKeysReadAsEmptyValues) {
    SaveReadResult read = ReadSaveText("{}", {3, 5});
    EXPECT_TRUE(read.readable);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.data.currentHints, 0);
    EXPECT_EQ(read.data.activeDailyPuzzleIndex, 0);
    EXPECT_TRUE(read.data.savedBoardStates.empty());
}

// "[1,2]" and "42" are valid JSON but not objects, so they are refused like broken text. The
// result then holds the fallbacks passed in and a daily index of -1.
TEST(SaveFileTest, TextThatIsNoJsonObjectIsUnreadable) {
    for (const char* text : {"", "not json", "[1,2]", "{\"currentHints\":", "42"}) {
        SaveReadResult read = ReadSaveText(text, {3, 5});
        EXPECT_FALSE(read.readable) << text;
        EXPECT_EQ(read.data.currentHints, 3) << "a new player's hints";
        EXPECT_EQ(read.data.levelsToCompleteBeforeAd, 5);
        EXPECT_EQ(read.data.activeDailyPuzzleIndex, -1);
    }
}

TEST(SaveFileTest, EachPartThatDoesNotFitIsDroppedAndTheRestKept) {
    Json good = BoardStateToJson(SampleState());
    // Copies the good state and replaces one key, so each bad board differs from an accepted one
    // in a single respect.
    auto with = [&](const char* key, Json value) {
        Json state = good;
        state[key] = std::move(value);
        return state;
    };
    // With two words, hint "7,0" names no word, "0,99" runs past the four letters of "ayam", and
    // nextHintIndex 5 is out of range. The last tileStates list has the right length but ends in
    // an unknown state, 9.
    Json root = {
        {"currentHints", -4},
        {"activeCategory", 7},
        {"activeLevelIndex", 2},
        {"ActiveDailyPuzzleIndex", "x"},
        {"NextDailyPuzzleAt", "2026-12-24"},
        {"LevelsToCompleteBeforeAd", 2},
        {"savedBoardStates",
         Json::array({good, with("wordBoardSize", 0), with("wordBoardSize", 2000000000), with("wordBoardId", "../etc_0"),
                      with("tileStates", Json::array({1, 1})), with("foundWords", Json::array({true})),
                      with("tileLetters", Json::array({"ab"})), with("hintLetters", Json::array({"7,0"})),
                      with("hintLetters", Json::array({"0,99"})), with("hintLetters", Json::array({"-1,0"})),
                      with("nextHintIndex", 5), with("tileStates", Json::array({1, 1, 1, 2, 2, 1, 2, 2, 9})), Json(3)})},
        {"completedLevels", Json::array({"Alam_0", "../../x", 5})},
    };
    SaveReadResult read = ReadSaveText(root.dump(), {3, 3});
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(read.data.currentHints, 3) << "a new player's count instead of a negative one";
    EXPECT_EQ(read.data.activeCategory, "");
    EXPECT_EQ(read.data.activeLevelIndex, 2);
    // A value of the wrong type gives -1, unlike a missing key, which gives 0.
    EXPECT_EQ(read.data.activeDailyPuzzleIndex, -1);
    // The hyphenated date does not match the eight-digit form, so the date falls back to 1 January
    // of year 1.
    EXPECT_EQ(FormatDate(read.data.nextDailyPuzzleAt), "00010101");
    EXPECT_EQ(read.data.levelsToCompleteBeforeAd, 2);
    // Must be an ASSERT, since the next check dereferences begin().
    ASSERT_EQ(read.data.savedBoardStates.size(), 1u);
    EXPECT_EQ(read.data.savedBoardStates.begin()->second.hintLettersShown, SampleState().hintLettersShown);
    EXPECT_EQ(read.data.completedLevels, (std::set<std::string>{"Alam_0"}));
    // currentHints, activeCategory, the index, the date, 12 board states, 2 completed levels.
    EXPECT_EQ(read.problems.size(), 18u);
    for (const std::string& problem : read.problems) EXPECT_FALSE(problem.empty());
}

// Repeating an id costs one reported problem and leaves a single entry in the map.
TEST(SaveFileTest, ARepeatedBoardIdKeepsTheFirstState) {
    Json state = BoardStateToJson(SampleState());
    Json root = {{"savedBoardStates", Json::array({state, state})}};
    SaveReadResult read = ReadSaveText(root.dump(), {3, 3});
    EXPECT_EQ(read.data.savedBoardStates.size(), 1u);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find("repeats"), std::string::npos);
}

}  // namespace
