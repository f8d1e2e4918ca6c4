// The word-search game driven end to end through the real program: every mode played by
// dragging each word (forwards and backwards) from the placements `state` reports, the puzzle
// restored after a restart, a damaged save file, and the way in from the hub and back.
#include <fstream>

#include "E2eSupport.h"

namespace e2e {
namespace {

class WordSearchE2eTest : public E2eFixture {
protected:
    // Plays the given script lines on the test's own data folder, so progress carries over.
    Outcome PlayOnTestData(const std::string& name, const std::vector<std::string>& lines) const {
        return Play(WriteLines(name, lines), dataDir);
    }
    // Turns a two-number position into the path of its cell: [2, 5] becomes the grid path followed
    // by /cell_2_5.
    static std::string Cell(const Json& state, const Json& position) {
        return state["gridPath"].get<std::string>() + "/cell_" + std::to_string(position[0].get<int>()) + "_" +
               std::to_string(position[1].get<int>());
    }
    // Starts a puzzle of the mode on the easiest board, then pauses (which saves) and quits.
    Json StartPuzzle(int mode) const {
        // The category tap comes last because it starts the puzzle with the mode and difficulty
        // chosen before it. The state is read before the pause, so the returned JSON describes the
        // running board. It is null if no state was answered, so callers assert boardState first.
        const auto outcome = PlayOnTestData("start", {"load WordSearch", "step 3",
                                                 "tap Canvas/Screens/main/screen_content/modes/mode_" + std::to_string(mode),
                                                 "tap Canvas/Screens/main/screen_content/difficulties/difficulty_0",
                                                 "tap Canvas/Screens/main/screen_content/categories/category_0",
                                                 "step 3", "state", "pause", "quit"});
        EXPECT_TRUE(outcome.AllOk()) << outcome.raw;
        const auto states = outcome.States();
        return states.empty() ? Json() : states.back();
    }
    // The drags that find every word: in list order, every other one from its last letter.
    std::vector<std::string> DragEveryWord(const Json& state) const {
        std::vector<std::string> lines;
        int index = 0;
        for (const auto& placement : state["placements"]) {
            // Words 0, 2, 4 and so on are dragged from their first letter and words 1, 3, 5 from
            // their last, so one board tests both directions.
            const bool backwards = index++ % 2 == 1;
            lines.push_back("drag " + Cell(state, backwards ? placement["end"] : placement["start"]) + " " +
                            Cell(state, backwards ? placement["start"] : placement["end"]));
            // Lets the game run for two frames so that one drag is dealt with before the next
            // begins.
            lines.push_back("step 2");
        }
        return lines;
    }
};

// For each of the three modes, one run starts and saves the puzzle and a second run continues and
// finishes it. The drags come from the first run's placements, so they fit only if the second run
// restores the same board.
TEST_F(WordSearchE2eTest, EveryModeIsPlayedToCompletionByDragging) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Removes the progress of the previous mode; a puzzle left in the folder would change what
        // the next start finds.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        const Json started = StartPuzzle(mode);
        ASSERT_EQ(started["boardState"], "BoardActive") << started.dump();
        ASSERT_EQ(started["activeMode"], mode);
        ASSERT_FALSE(started["placements"].empty());

        std::vector<std::string> lines = {"load WordSearch", "step 3",
                                          "tap Canvas/Screens/main/screen_content/continue_item", "step 40", "state"};
        for (auto& line : DragEveryWord(started)) lines.push_back(line);
        // This script asks for three states in all: after continuing, after the last word, and
        // after the way home. The two get lines must stay before the main menu tap, while the
        // popup is still open.
        lines.insert(lines.end(), {"step 30", "state", "get Canvas/Screens/game/screen_content/complete_popup",
                                   "get Canvas/Screens/game/screen_content/complete_popup/card/title/Text",
                                   "tap Canvas/Screens/game/screen_content/complete_popup/card/main_menu_button",
                                   "step 40", "tap Canvas/Screens/main/screen_content/home_button", "step 3", "state",
                                   "quit"});
        const auto outcome = PlayOnTestData("play", lines);
        EXPECT_TRUE(outcome.AllOk()) << outcome.raw;
        const auto states = outcome.States();
        ASSERT_EQ(states.size(), 3u) << outcome.raw;
        EXPECT_EQ(states[0]["screen"], "game");
        EXPECT_EQ(states[0]["board"], started["board"]);  // the same puzzle came back
        EXPECT_EQ(states[1]["boardState"], "Completed") << states[1].dump();
        EXPECT_EQ(states[1]["foundWords"].size(), started["usedWords"].size());
        // One highlight per word shows that the drags were also marked on the grid and not just
        // counted.
        EXPECT_EQ(states[1]["highlights"], started["usedWords"].size());
        const auto gets = outcome.Gets();
        ASSERT_EQ(gets.size(), 2u);
        EXPECT_TRUE(gets[0]["active"].get<bool>());
        EXPECT_EQ(gets[1]["text"], "Selesai!");
        // The "coins" field serves as the sign of the hub's state; the word-search states are
        // recognised by other fields.
        EXPECT_TRUE(states[2].contains("coins")) << "the hub is back: " << states[2].dump();
    }
}

// Finishes a puzzle in the same two-run way, then presses Submit with no other key before it. The
// states on either side of the press show the effect.
TEST_F(WordSearchE2eTest, EnterOnTheCompletionPopupPlaysTheCategoryAgain) {
    // No arrow key first: the popup's first choice holds the selection as it opens.
    const Json started = StartPuzzle(0);
    ASSERT_EQ(started["boardState"], "BoardActive") << started.dump();
    std::vector<std::string> lines = {"load WordSearch", "step 3",
                                      "tap Canvas/Screens/main/screen_content/continue_item", "step 40"};
    for (auto& line : DragEveryWord(started)) lines.push_back(line);
    lines.insert(lines.end(), {"step 30", "state", "key Submit", "step 30", "state",
                               "get Canvas/Screens/game/screen_content/complete_popup", "quit"});
    const auto outcome = PlayOnTestData("enter", lines);
    ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
    const auto states = outcome.States();
    ASSERT_EQ(states.size(), 2u) << outcome.raw;
    // Asserted because the checks below mean nothing unless the puzzle was really complete before
    // the key press.
    ASSERT_EQ(states[0]["boardState"], "Completed");
    // A board that is no longer complete, in the same category and with the popup closed, together
    // show that a new round began and not merely that the popup went away.
    EXPECT_NE(states[1]["boardState"], "Completed") << states[1].dump();
    EXPECT_EQ(states[1]["activeCategory"], started["activeCategory"]);
    EXPECT_FALSE(outcome.Gets().at(0)["active"].get<bool>());
}

// The first run starts the puzzle, the second finds one word, and the third looks at what was
// saved. The second script has no pause line, unlike StartPuzzle, so the progress has to be saved
// without one.
TEST_F(WordSearchE2eTest, QuittingMidPuzzleRestoresItsFoundWordsAndTime) {
    const Json started = StartPuzzle(2);  // timed
    ASSERT_EQ(started["boardState"], "BoardActive");
    // Refers into started, which therefore has to outlive the lines built from it.
    const Json& first = started["placements"][0];
    // The 60 steps let the game run before the drag, so the time compared later is not simply the
    // value the puzzle started with. The drag goes from the last letter to the first.
    auto outcome = PlayOnTestData("one_word", {"load WordSearch", "step 3",
                                          "tap Canvas/Screens/main/screen_content/continue_item", "step 60",
                                          "drag " + Cell(started, first["end"]) + " " + Cell(started, first["start"]),
                                          "step 2", "state", "quit"});
    ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
    // Stored as a value because outcome is overwritten by the next run.
    const Json before = outcome.States().back();
    ASSERT_EQ(before["foundWords"].size(), 1u);

    // Stays on the main screen instead of tapping the continue item, so the board, the found words
    // and the time must already be loaded there.
    outcome = PlayOnTestData("again", {"load WordSearch", "step 3", "state",
                                  "get Canvas/Screens/main/screen_content/continue_item/content/found/Text", "quit"});
    ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
    const Json after = outcome.States().back();
    EXPECT_EQ(after["board"], started["board"]);
    EXPECT_EQ(after["foundWords"], before["foundWords"]);
    EXPECT_EQ(after["highlights"], 1);
    // A small tolerance instead of equality, since the time is a fraction that passes through the
    // save file.
    EXPECT_NEAR(after["timeLeft"].get<double>(), before["timeLeft"].get<double>(), 0.05);
    // With 8 words in the puzzle, for example, the label must end in 1/8.
    EXPECT_EQ(outcome.Gets().back()["text"],
              "Kata Dijumpai: 1/" + std::to_string(started["usedWords"].size()));
}

TEST_F(WordSearchE2eTest, ADamagedSaveCostsOnlyThePuzzleAndIsKeptAside) {
    // a row one letter short, with a menu choice that still fits
    const std::string save =
        R"({"SelectedModeIndex":2,"SelectedDifficultyIndex":1,"ActiveModeIndex":0,"ActiveDifficultyIndex":0,)"
        R"("ActiveCategoryIndex":0,"ActiveBoardState":2,"ActiveSeqIndex":0,"TimeLeft":0,"LevelsToStartBeforeAd":1,)"
        R"("FoundWords":[],"ActiveBoard":{"rowSize":2,"columnSize":2,"usedWords":["ab"],)"
        R"("boardCharacters":[[97,98],[99]],"wordPlacements":[{"word":"ab","startingPosition":"0-0",)"
        R"("verticalDirection":0,"horizontalDirection":1}]}})";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(fs::path(dataDir) / "save_data.json") << save;
    const auto outcome = PlayScript("wordsearch_damaged_save.txt", dataDir);
    ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
    const Json state = outcome.States().back();
    EXPECT_TRUE(state["board"].is_null());
    // The save named an active state for the board; once the board is dropped, that state must be
    // dropped with it.
    EXPECT_EQ(state["boardState"], "None");
    EXPECT_EQ(state["selectedMode"], 2);
    EXPECT_EQ(state["selectedDifficulty"], 1);
    // The output must name the controller that refused the file as well as the exact row at fault.
    EXPECT_NE(outcome.raw.find("[WordSearchController] The save file"), std::string::npos);
    EXPECT_NE(outcome.raw.find("row 1 has 1 letters, not 2"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / "save_data.json.corrupt-1"));
    EXPECT_FALSE(outcome.Gets().back()["active"].get<bool>());
}

// The two states tell the scenes apart by their fields: "categories" belongs to the word-search
// state and "coins" to the hub's.
TEST_F(WordSearchE2eTest, TheHubOpensTheGameAndHomeReturnsToIt) {
    const auto outcome = PlayScript("wordsearch_hub_roundtrip.txt", dataDir);
    ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
    const auto states = outcome.States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["screen"], "main");
    EXPECT_TRUE(states[0].contains("categories"));
    EXPECT_TRUE(states[1].contains("coins"));
}

// The device back key (Back or Escape) does what the screen's own controls do: back from the
// game screen, home to the hub from the main screen, nothing over the completion popup (it has
// no close control) and nothing while a slide runs.
TEST_F(WordSearchE2eTest, TheBackKeyFollowsTheScreensOwnBackAndHomeControls) {
    struct Case {
        std::string name;
        bool completePuzzle;  // play the started puzzle to its completion popup first
        std::vector<std::string> lines;
        // The place expected at the end. The screen stays empty for the hub, where only the scene
        // is compared.
        std::string scene, screen;
        bool popupOpen;
    };
    const std::string category = "tap Canvas/Screens/main/screen_content/categories/category_0";
    // In the slide case the back button is tapped and the key follows one step later, while the
    // screens still move. If that press were not ignored, the main screen's home control could
    // take it and the run would end in the hub.
    const std::vector<Case> cases = {
        {"main screen to the hub", false, {"key Back"}, "Main_Grid", "", false},
        {"game screen to main", false, {category, "step 40", "key Cancel"}, "WordSearch", "main", false},
        {"slide to main running", false,
         {category, "step 40", "tap Canvas/Screens/game/screen_content/top_bar/back_button", "step 1", "key Back"},
         "WordSearch", "main", false},
        {"completion popup open", true, {"key Back"}, "WordSearch", "game", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::vector<std::string> lines = {"load WordSearch", "step 3"};
        // Needs an extra run first, because the drags are built from the placements of a started
        // puzzle. The other cases begin with an empty data folder and open a category themselves
        // if they need the game screen.
        if (c.completePuzzle) {
            const Json started = StartPuzzle(0);
            ASSERT_EQ(started["boardState"], "BoardActive") << started.dump();
            lines.insert(lines.end(), {"tap Canvas/Screens/main/screen_content/continue_item", "step 40"});
            for (auto& line : DragEveryWord(started)) lines.push_back(line);
            lines.push_back("step 30");
        }
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        // A few frames on the new scene too: the press must not reach the hub's own back handling.
        const bool stays = c.scene == "WordSearch";
        lines.insert(lines.end(), {"step 40", "state"});
        // The popup's path belongs to the word-search scene, so it is asked for only when the run
        // should end there.
        if (stays) lines.push_back("get Canvas/Screens/game/screen_content/complete_popup");
        lines.push_back("quit");
        const auto outcome = PlayOnTestData("back", lines);
        EXPECT_TRUE(outcome.AllOk()) << outcome.raw;
        // Keeps the last whole answer and not just its state, since the scene name sits beside the
        // state in the answer. It stays null if no state came back, which the assertion below
        // catches.
        Json last;
        for (const auto& answer : outcome.answers)
            if (answer.contains("state")) last = answer;
        ASSERT_TRUE(last.is_object()) << outcome.raw;
        EXPECT_EQ(last["scene"], c.scene);
        if (!stays) continue;
        EXPECT_EQ(last["state"]["screen"], c.screen);
        const auto gets = outcome.Gets();
        ASSERT_EQ(gets.size(), 1u) << outcome.raw;
        // Checked in both directions: the popup must still be open after Back in the completed
        // case and closed in the other two that stay in this scene.
        EXPECT_EQ(gets[0]["active"].get<bool>(), c.popupOpen);
    }
}

}  // namespace
}  // namespace e2e
