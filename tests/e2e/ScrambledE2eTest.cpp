// End-to-end: the scrambled-word game through the real program's script mode.
#include "E2eSupport.h"

namespace {

using namespace e2e;

// Plays the scrambled-word game by script and checks the scenes, scores and unlocked levels it
// reports. SolveLevelOne runs a script whose marker is filled in during play: SwapsFor reads the
// tile row from the latest state and returns the input that sorts it into the answer, by pointer
// or by keyboard. Scenarios about restarts run several scripts on one dataDir, so that scores and
// settings must come back from disk. Scenarios that need a new player empty that directory before
// each pass.
class ScrambledE2eTest : public E2eFixture {
protected:
    // Selection-sort swaps over the tile row of a level state: each swap presses two tiles with
    // the pointer (or, with the keyboard, walks the selection there and presses Enter).
    static std::string SwapsFor(const Json& state, bool keyboard) {
        std::string answer = state["word"];
        std::vector<std::string> row;
        std::vector<std::pair<double, double>> slots;
        for (const auto& tile : state["tiles"]) {
            // A tile's text may be longer than one letter, so the row is a list of strings and the
            // answer is matched piece by piece.
            row.push_back(tile["text"]);
            slots.emplace_back(tile["x"].get<double>(), tile["y"].get<double>());
        }
        std::string out;
        // Follows the keyboard selection across presses, because key moves are relative. It starts
        // at 0, so the selection must be on the first tile when the swaps begin.
        size_t cursor = 0;
        auto press = [&](size_t slot) {
            if (!keyboard) {
                out += "press " + std::to_string(slots[slot].first) + " " + std::to_string(slots[slot].second) + "\n";
                out += "release " + std::to_string(slots[slot].first) + " " + std::to_string(slots[slot].second) + "\n";
                return;
            }
            // At most one of these loops runs, depending on which side the target lies. From slot
            // 0 to slot 2 gives two Right keys, and the next press of slot 1 gives one Left.
            for (; cursor < slot; ++cursor) out += "key Right\n";
            for (; cursor > slot; --cursor) out += "key Left\n";
            out += "key Submit\n";
        };
        // Counts characters of the answer already covered, which differs from the tile position as
        // soon as a tile holds more than one.
        size_t offset = 0;
        for (size_t position = 0; position < row.size(); ++position) {
            size_t want = position;
            // Looks from the current position onwards, so tiles already placed stay put, and a
            // tile that already fits is found first and needs no swap. For the answer CAB and the
            // row A, B, C, it swaps 0 with 2 (C, B, A), then 1 with 2 (C, A, B).
            for (size_t k = position; k < row.size(); ++k)
                if (answer.compare(offset, row[k].size(), row[k]) == 0) {
                    want = k;
                    break;
                }
            if (want != position) {
                press(position);
                press(want);
                out += "wait 0.6\n";
                // Repeats the swap in the local copy, so the next search sees the row as the game
                // will have it. The slots don't move: texts change places, screen positions stay.
                std::swap(row[position], row[want]);
            }
            offset += row[position].size();
        }
        return out;
    }

    // Plays the level-1 script with the swaps its opening state asks for.
    Outcome SolveLevelOne(const std::string& data, bool keyboard) {
        // Uses the last state received before the marker, which has to be the one showing the
        // unsolved row.
        return PlayWithInsert("scrambled_02_solve_level1.txt", "# @swaps", [keyboard](const std::vector<Json>& states) {
            return SwapsFor(states.back(), keyboard);
        }, data);
    }
};

TEST_F(ScrambledE2eTest, HubOpensTheLevelMenuWithOnlyLevelOneAndBackReturnsToTheHub) {
    Outcome r = PlayScript("scrambled_01_hub_to_level_menu.txt", dataDir);
    ASSERT_EQ(r.status, 0) << r.raw;
    auto states = r.States();
    ASSERT_EQ(states.size(), 2u) << r.raw;
    EXPECT_EQ(states[0]["scene"], "CS_LevelMenu");
    EXPECT_EQ(states[0]["open"], Json::array({1}));
    EXPECT_FALSE(r.Gets().at(0)["pressable"].get<bool>());
    EXPECT_TRUE(states[1].contains("coins")) << "the hub's state: " << states[1];
}

TEST_F(ScrambledE2eTest, PointerAndKeyboardBothSolveLevelOneAndTheNextLevelOpens) {
    for (bool keyboard : {false, true}) {
        // The first pass leaves a high score and level 2 open; without a clean directory the
        // keyboard pass could succeed on the pointer pass's results.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        Outcome r = SolveLevelOne(dataDir, keyboard);
        ASSERT_EQ(r.status, 0) << r.raw;
        auto states = r.States();
        ASSERT_EQ(states.size(), 6u) << r.raw;
        const Json& opening = states[0];
        EXPECT_EQ(opening["scene"], "CS_Game1");
        // Makes sure the row starts out unsolved, so that the match below is the work of the
        // swaps.
        EXPECT_NE(opening["row"], opening["word"]);
        EXPECT_TRUE(opening["hint"]["textShown"]);

        const Json& solved = states[1];
        EXPECT_EQ(solved["row"], opening["word"]) << (keyboard ? "keyboard" : "pointer");
        EXPECT_EQ(solved["score"], 100);
        EXPECT_EQ(solved["highScore"], 100);
        EXPECT_TRUE(r.Gets().at(0)["pressable"].get<bool>());  // the next-level button

        const Json& over = states[2];
        EXPECT_TRUE(over["over"]);
        EXPECT_EQ(r.Gets().at(1)["text"], "SCORE 100");
        EXPECT_EQ(r.Gets().at(2)["text"], "HIGH SCORE 100");

        EXPECT_EQ(states[3]["scene"], "CS_Game2");
        EXPECT_TRUE(states[4]["paused"]);
        EXPECT_EQ(states[5]["scene"], "CS_LevelMenu");
        // Solving level 1 adds just level 2 to the open ones.
        EXPECT_EQ(states[5]["open"], Json::array({1, 2}));
    }
}

TEST_F(ScrambledE2eTest, HighScoresUnlockedLevelsAndTheSoundSettingSurviveARestart) {
    Outcome solved = SolveLevelOne(dataDir, false);
    ASSERT_EQ(solved.status, 0) << solved.raw;
    // Runs on the directory of the solved game, so the third run has to find both the score and
    // the volume there.
    Outcome off = PlayScript("scrambled_04_sound_off.txt", dataDir);
    ASSERT_EQ(off.status, 0) << off.raw;
    EXPECT_EQ(off.States().at(0)["soundVolume"], 0);

    Outcome again = PlayScript("scrambled_03_restart_keeps.txt", dataDir);
    ASSERT_EQ(again.status, 0) << again.raw;
    auto state = again.States().at(0);
    EXPECT_EQ(state["open"], Json::array({1, 2}));
    // High scores are keyed by the level number as text, since JSON object keys are strings.
    EXPECT_EQ(state["highScores"]["1"], 100);
    EXPECT_EQ(state["soundVolume"], 0);
}

TEST_F(ScrambledE2eTest, DamagedPreferenceFilesCostOnlyThemselves) {
    struct Case {
        const char* what;
        const char* content;
        const char* error;
        // Whether the damaged file must remain under a prefs.json.corrupt name; an out-of-range
        // volume in otherwise readable JSON doesn't call for that.
        bool keptAside;
    } cases[] = {
        {"not JSON", "{CS_Game1HighScore: 100", "not valid JSON", true},
        {"wrong types", R"({"CS_Game1HighScore":"banyak","SoundVolume":[1]})", "CS_Game1HighScore", true},
        {"volume out of range", R"({"SoundVolume":40,"CS_Game1HighScore":100})", "[SWGToggleSound] Stored SoundVolume: volume 40", false},
    };
    // The check after the loop runs on whatever the last case left behind, so the volume case,
    // with its readable high score of 100, has to stay last.
    for (const Case& c : cases) {
        // Also removes a file set aside by the previous case, which would otherwise be counted for
        // this one.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::ofstream(dataDir + "/prefs.json") << c.content;
        Outcome r = PlayScript("scrambled_03_restart_keeps.txt", dataDir);
        // Doesn't stop the test, so the remaining checks and cases still report.
        EXPECT_EQ(r.status, 0) << c.what << r.raw;
        auto states = r.States();
        ASSERT_FALSE(states.empty()) << c.what << r.raw;
        EXPECT_EQ(states[0]["scene"], "CS_LevelMenu") << c.what;
        std::string logs;
        for (auto& a : r.answers)
            if (a.contains("lines")) logs += a["lines"].dump();
        // Searches the dumped JSON of all log answers joined together, so the error may appear in
        // any line.
        EXPECT_NE(logs.find(c.error), std::string::npos) << c.what << ": " << logs;
        bool aside = false;
        for (auto& entry : fs::directory_iterator(dataDir))
            aside |= entry.path().filename().string().rfind("prefs.json.corrupt", 0) == 0;
        EXPECT_EQ(aside, c.keptAside) << c.what;
    }
    // What could be read is kept: the volume case still has its high score.
    EXPECT_EQ(PlayScript("scrambled_03_restart_keeps.txt", dataDir).States().at(0)["open"], Json::array({1, 2}));
}

// The device back key on the level menu does what its back button does: back to the hub, which
// then keeps running (the same press does not reach the hub's own back handling).
TEST_F(ScrambledE2eTest, TheBackKeyOnTheLevelMenuReturnsToTheHub) {
    // Both key names must lead back to the hub, each tried in a new run of the game.
    for (const std::string key : {"Back", "Cancel"}) {
        SCOPED_TRACE(key);
        const fs::path script = root / "back.txt";
        std::ofstream(script) << "load CS_LevelMenu\nstep 2\nstate\nkey " << key << "\nwait 1.5\nstep 5\nstate\nquit\n";
        Outcome r = Play(script.string(), dataDir);
        EXPECT_EQ(r.status, 0) << r.raw;
        std::vector<std::string> scenes;
        for (const auto& answer : r.answers)
            if (answer.contains("state")) scenes.push_back(answer["scene"]);
        // The second state is asked for after the wait and five more steps, so a game that had
        // quit on the same key press would leave it out of the list.
        EXPECT_EQ(scenes, (std::vector<std::string>{"CS_LevelMenu", "Main_Grid"})) << r.raw;
    }
}

}  // namespace
