// The save file: its exact layout, the round trip through the game, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "wordsearch/core/WordSearchGame.h"
#include "wordsearch/core/WordSearchSave.h"

namespace WordSearch {
namespace {

// A valid unfinished puzzle, which the tests use whole or damage in one place. The rows are "abx"
// and "xdc": "ab" starts at row 0, column 0 and runs right, while "cd" starts at row 1, column 2
// and runs left through c and d. ActiveSeqIndex 1 agrees with FoundWords: the first word is found,
// so the second is due. Keep all these values consistent, since PuzzleProblem must return an empty
// text for this save.
WordSearchSaveData SampleSave() {
    WordSearchSaveData save;
    save.SelectedModeIndex = 1;
    save.SelectedDifficultyIndex = 0;
    save.ActiveModeIndex = 1;
    save.ActiveDifficultyIndex = 0;
    save.ActiveCategoryIndex = 0;
    save.ActiveBoardState = BoardState::BoardActive;
    save.ActiveSeqIndex = 1;
    save.TimeLeft = 42.5f;
    save.LevelsToStartBeforeAd = 2;
    save.FoundWords = {"ab"};
    Board board;
    board.rowSize = 2;
    board.columnSize = 3;
    // The list keeps the space in "c d" but the placement below spells "cd", because the letters
    // on the board have no gap. The pair covers words whose shown and placed forms differ.
    board.usedWords = {"ab", "c d"};
    board.boardCharacters = {u"abx", u"xdc"};
    auto first = std::make_shared<WordPlacement>(WordPlacement{"ab", {0, 0}, 0, 1});
    auto second = std::make_shared<WordPlacement>(WordPlacement{"cd", {1, 2}, 0, -1});
    board.wordPlacements = {first, second};
    save.ActiveBoard = board;
    return save;
}

// Compares the whole text, so a change in key order, number format or spacing fails here. Letters
// are stored as character codes ("abx" becomes 97, 98, 120), positions as "row-col", and the board
// state as its number, 2 for BoardActive.
TEST(WordSearchSave, WritesTheFileLayoutExactly) {
    EXPECT_EQ(SampleSave().ToText(),
              R"({"SelectedModeIndex":1,"SelectedDifficultyIndex":0,"ActiveModeIndex":1,"ActiveDifficultyIndex":0,)"
              R"("ActiveCategoryIndex":0,"ActiveBoardState":2,"ActiveSeqIndex":1,"TimeLeft":42.5,)"
              R"("LevelsToStartBeforeAd":2,"FoundWords":["ab"],"ActiveBoard":{"rowSize":2,"columnSize":3,)"
              R"("usedWords":["ab","c d"],"boardCharacters":[[97,98,120],[120,100,99]],"wordPlacements":[)"
              R"({"word":"ab","startingPosition":"0-0","verticalDirection":0,"horizontalDirection":1},)"
              R"({"word":"cd","startingPosition":"1-2","verticalDirection":0,"horizontalDirection":-1}]}})");
    // A save without a puzzle writes the string "null" under ActiveBoard, not a bare JSON null.
    WordSearchSaveData none;
    EXPECT_NE(none.ToText().find(R"("ActiveBoard":"null")"), std::string::npos);
}

// Comparing the two texts covers every written field at once, and the empty PuzzleProblem shows
// that the board read back still agrees with its words.
TEST(WordSearchSave, ReadsBackWhatItWrote) {
    const auto read = WordSearchSaveData::Read(SampleSave().ToText());
    ASSERT_TRUE(read.data) << read.error;
    EXPECT_EQ(read.data->ToText(), SampleSave().ToText());
    EXPECT_EQ(read.data->PuzzleProblem(), "");
}

// Apart from ActiveBoard and FoundWords, every key is absent here, and reading still succeeds with
// the index at zero. Having no board is not a problem in itself, so PuzzleProblem stays empty.
TEST(WordSearchSave, AMissingKeyIsZeroAndNullIsNoBoard) {
    const auto read = WordSearchSaveData::Read(R"({"ActiveBoard":"null","FoundWords":[]})");
    ASSERT_TRUE(read.data);
    EXPECT_EQ(read.data->SelectedModeIndex, 0);
    EXPECT_FALSE(read.data->ActiveBoard);
    EXPECT_EQ(read.data->PuzzleProblem(), "");
}

TEST(WordSearchSave, DamagedFilesSayWhyAndNeverThrow) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::ordered_json&)> damage;
        const char* why;  // part of the reason
    };
    // Each entry breaks one rule of the sample. Start "0-2" sends "ab" right from the last of
    // three columns, so its second letter would need column 3. Start "1-0" stays on the board but
    // reads "xd". Code 70000 is above 65535, the largest a 16-bit character holds. Erasing one
    // placement leaves one for two words.
    const std::vector<Case> cases = {
        {"row too short", [](auto& j) { j["ActiveBoard"]["boardCharacters"][1].erase(0); }, "row 1 has 2 letters"},
        {"too few rows", [](auto& j) { j["ActiveBoard"]["boardCharacters"].erase(1); }, "1 rows, not 2"},
        {"placement off the board", [](auto& j) { j["ActiveBoard"]["wordPlacements"][0]["startingPosition"] = "0-2"; },
         "runs off the board"},
        {"placement not spelling", [](auto& j) { j["ActiveBoard"]["wordPlacements"][0]["startingPosition"] = "1-0"; },
         "does not spell"},
        {"sequence index past the words", [](auto& j) { j["ActiveSeqIndex"] = 3; }, "past the 2 words"},
        {"found word not on the board", [](auto& j) { j["FoundWords"] = {"zz"}; }, "not on the board"},
        {"letter code out of range", [](auto& j) { j["ActiveBoard"]["boardCharacters"][0][0] = 70000; }, "no character"},
        {"index of the wrong kind", [](auto& j) { j["ActiveModeIndex"] = "one"; }, "not an integer"},
        {"state out of range", [](auto& j) { j["ActiveBoardState"] = 9; }, "names no state"},
        {"bad start text", [](auto& j) { j["ActiveBoard"]["wordPlacements"][1]["startingPosition"] = "x"; }, "row-col"},
        {"huge size", [](auto& j) { j["ActiveBoard"]["rowSize"] = 1000000; }, "is not a board"},
        {"placement count", [](auto& j) { j["ActiveBoard"]["wordPlacements"].erase(1); }, "1 placements for 2 words"},
    };
    for (const auto& item : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        auto json = SampleSave().ToJson();
        item.damage(json);
        const auto read = WordSearchSaveData::Read(json.dump());
        // Damage can surface at two stages: Read refuses the file and gives an error, or it
        // returns data whose PuzzleProblem names the fault. The table accepts either, so a check
        // may move between the stages without changing this test.
        const std::string why = read.data ? read.data->PuzzleProblem() : read.error;
        EXPECT_NE(why.find(item.why), std::string::npos) << item.name << ": " << why;
    }
    // These inputs must already fail in Read: text that is not JSON, a top level that is not an
    // object, and values of the wrong type for the board or a found word.
    for (const char* text : {"", "not json", "[1,2]", "{\"ActiveBoard\":5}", "{\"FoundWords\":[1]}"})
        EXPECT_FALSE(WordSearchSaveData::Read(text).data) << text;
}

// IndexProblem gets the list sizes from its caller, as the save itself doesn't know them. Index 7
// is beyond all three sizes, and the message gives both the key and the value.
TEST(WordSearchSave, IndicesOutsideTheListsAreNamed) {
    auto save = SampleSave();
    save.ActiveCategoryIndex = 7;
    EXPECT_NE(save.IndexProblem(3, 3, 2).find("\"ActiveCategoryIndex\" 7"), std::string::npos);
    EXPECT_EQ(SampleSave().IndexProblem(3, 3, 2), "");
}

// The order of the modes matters: SampleSave stores mode index 1, which picks the second entry,
// whose last flag makes it sequential.
WordSearchSettings TwoModes() {
    WordSearchSettings settings;
    settings.modeInfos = {{"Biasa", ModeInfo::SortType::Alphabetical, false, false},
                          {"Berturutan", ModeInfo::SortType::Random, false, true}};
    settings.difficultyInfos = {{"Mudah", 2, 3, 3, 3, 60, 10}};
    settings.categoryInfos = {{"Buah", "", ""}};
    return settings;
}

TEST(WordSearchSave, TheGameRestoresAnUnfinishedPuzzle) {
    WordSearchGame game(TwoModes(), {});
    game.ApplySave(SampleSave());
    EXPECT_EQ(game.ActiveBoardState(), BoardState::BoardActive);
    EXPECT_EQ(game.FoundWords(), (std::set<std::string>{"ab"}));
    EXPECT_TRUE(game.IsSequentialMode());
    // The drag reads "cd" from the board, but the returned word has the list's spelling, "c d".
    // Sequential mode accepts it because the restored index 1 points at it, and as "ab" was
    // already found it completes the puzzle.
    EXPECT_EQ(game.OnWordSelected({1, 2}, {1, 1}), "c d");
    EXPECT_EQ(game.ActiveBoardState(), BoardState::Completed);
    EXPECT_EQ(game.ToSaveData().ActiveBoardState, BoardState::Completed);
}

TEST(WordSearchSave, ADamagedPuzzleIsDroppedButTheMenuChoicesStay) {
    std::vector<std::string> errors;
    WordSearchGame game(TwoModes(), [&](LogLevel, const std::string& line) { errors.push_back(line); });
    auto save = SampleSave();
    // Index 5 cannot fit a list of two words, so the puzzle is refused as a whole while the
    // selected mode survives.
    save.ActiveSeqIndex = 5;
    game.ApplySave(save);
    // Called after ApplySave on purpose: filling in defaults must leave the restored mode index 1
    // alone.
    game.SelectDefaults();
    EXPECT_EQ(game.ActiveBoardState(), BoardState::None);
    EXPECT_FALSE(game.ActiveBoard());
    EXPECT_EQ(game.SelectedModeIndex(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("past the 2 words"), std::string::npos);
}

TEST(WordSearchSave, WritesAtomicallyAndKeepsADamagedFileAside) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(WG_TEST_TMP) / "save_aside";
    // Clears what an earlier run left, since the test expects the number 1 in the name of the file
    // set aside. It also removes the folder, so the first write has to create it.
    fs::remove_all(dir);
    const std::string path = (dir / "save_data.json").string();
    EXPECT_EQ(WriteFileAtomically(path, "first"), "");
    EXPECT_EQ(WriteFileAtomically(path, "second"), "");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "second");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // Setting aside moves the file: the old path must be gone afterwards, leaving it free for a
    // new save.
    const std::string aside = KeepFileAside(path);
    EXPECT_EQ(aside, path + ".corrupt-1");
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace WordSearch
