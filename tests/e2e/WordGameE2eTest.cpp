// End-to-end: the word-building game driven through the real program's script mode. Boards are
// read from `state` and each word is dragged over the tiles that spell it.
#include <regex>

#include "E2eSupport.h"

namespace {

using namespace e2e;

class WordGameE2eTest : public E2eFixture {
protected:
    // Every path of neighbouring tiles spelling `word` on the board's letters.
    static std::vector<int> PathOf(const std::string& letters, int size, const std::string& word) {
        // Tile numbers run row by row, so tile i lies in row i / size and column i % size. The
        // result is the first path the search meets, trying low tile numbers first, or an empty
        // list when the word cannot be spelled.
        std::vector<int> path;
        // A std::function, not auto, because the lambda has to call itself by name. It returns
        // true once the path covers the word, and otherwise leaves the path as it found it.
        std::function<bool()> extend = [&] {
            if (path.size() == word.size()) return true;
            for (int i = 0; i < static_cast<int>(letters.size()); ++i) {
                // The tile must hold the letter wanted next, and a tile already on the path cannot
                // be used twice.
                if (letters[static_cast<size_t>(i)] != word[path.size()] ||
                    std::find(path.begin(), path.end(), i) != path.end())
                    continue;
                // Neighbours differ by at most one row and one column, diagonals included. With
                // size 3, tiles 2 and 4 touch (row 0 column 2, row 1 column 1), but tiles 2 and 3
                // do not, although their numbers are adjacent: their columns are 2 apart. The
                // first tile has no such limit.
                if (!path.empty() && (std::abs(i / size - path.back() / size) > 1 || std::abs(i % size - path.back() % size) > 1))
                    continue;
                path.push_back(i);
                if (extend()) return true;
                // Takes the tile back after a dead end so that the next candidate starts from the
                // same partial path. A word with repeated letters may need this, as the first
                // matching tile can lead nowhere.
                path.pop_back();
            }
            return false;
        };
        extend();
        return path;
    }

    // Drags for the open words of the board in `state`: all of them, or only the first.
    static std::string Drags(const Json& state, bool onlyFirst) {
        const Json& board = state["board"];
        if (!board.is_object()) return "# no board\n";
        std::string out;
        for (size_t w = 0; w < board["words"].size(); ++w) {
            // foundWords runs parallel to words. Skipping found ones lets a restored board be
            // finished without dragging a word again.
            if (board["foundWords"][w]) continue;
            auto path = PathOf(board["letters"], board["size"], board["words"][w]);
            // The pause goes between drags and not after the last one, so the script itself
            // decides what happens while the last word is still flying.
            if (!out.empty()) out += "wait 0.9\n";  // a found word flies for up to 0.7 s
            out += "drag";
            // Each tile's path is the common prefix plus its number, so the path {0, 4} adds the
            // prefix with 0 and then the prefix with 4 to the drag line.
            for (int tile : path) out += " " + board["tilePath"].get<std::string>() + std::to_string(tile);
            out += "\n";
            if (onlyFirst) break;
        }
        return out;
    }

    // Runs a script whose "# @play-board" and "# @play-word" lines become drags for the board
    // the game shows at that point, found by running the script up to there on a copy of the
    // data folder first.
    Outcome PlayWithDrags(std::string script, const std::string& data) {
        // The pattern takes in the rest of the line and its newline, so a marker may carry
        // trailing text and the drags, which bring their own newlines, replace whole lines. The
        // captured word selects between the full board and a single word.
        static const std::regex marker("# @play-(board|word)[^\n]*\n");
        int pass = 0;
        std::smatch match;
        // Markers are resolved from the top down. By the time a later one is reached, those before
        // it are real drags, so its peek run arrives at the right board. The loop ends because the
        // inserted drags contain no marker.
        while (std::regex_search(script, match, marker)) {
            const std::string peekData = (root / ("peek" + std::to_string(pass))).string();
            // The pass number restarts at 0 in every call, so a test that calls this twice would
            // otherwise copy over the peek folder of its earlier call.
            fs::remove_all(peekData);
            fs::copy(data, peekData, fs::copy_options::recursive);
            const std::string peekScript = (root / ("peek" + std::to_string(pass) + ".txt")).string();
            // Cuts the script just before the marker and asks for the state there. The unnamed
            // stream is destroyed at the end of this statement, which closes the file before Play
            // reads it.
            std::ofstream(peekScript) << script.substr(0, static_cast<size_t>(match.position(0))) << "state\nquit\n";
            Outcome peek = Play(peekScript, peekData);
            auto states = peek.States();
            EXPECT_FALSE(states.empty()) << peek.raw;
            // The last state is the one added for the peek; state lines of the script itself may
            // have produced earlier ones.
            const std::string drags = states.empty() ? "" : Drags(states.back(), match[1] == "word");
            // The match points into script, so its position and length are read before the
            // replacement changes the text, and the loop then searches afresh.
            script.replace(static_cast<size_t>(match.position(0)), static_cast<size_t>(match.length(0)), drags);
            ++pass;
        }
        const std::string full = (root / "full.txt").string();
        std::ofstream(full) << script;
        // The one run that works on the caller's data folder. The peeks used copies, so their
        // progress does not count twice.
        return Play(full, data);
    }

    static std::string Script(const std::string& name) { return ReadAll(std::string(WG_E2E_SCRIPTS) + "/" + name); }
    // Replaces the first occurrence only. The text must contain it: if find fails,
    // std::string::replace throws std::out_of_range, which makes a missing placeholder show up at
    // once.
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    }
    // Parses without exceptions. Malformed text gives a discarded value whose is_object() is
    // false, so tests check that before reading fields.
    Json SaveFile() const { return Json::parse(ReadAll(dataDir + "/save.dat"), nullptr, false); }
};

// The five states follow one path: the main screen, the first level open, that level complete, the
// next level open, and the level list of the category. The save file is read afterwards, once the
// program has ended.
TEST_F(WordGameE2eTest, FromTheHubALevelIsPlayedThroughAndTheNextOneStarts) {
    Outcome r = PlayWithDrags(Script("wordgame_01_play_level.txt"), dataDir);
    ASSERT_EQ(r.status, 0) << r.raw;
    ASSERT_TRUE(r.AllOk()) << r.raw;
    auto states = r.States();
    ASSERT_EQ(states.size(), 5u) << r.raw;
    EXPECT_EQ(states[0]["screen"], "main");
    EXPECT_EQ(states[0]["hints"], 3);
    const Json& playing = states[1];
    EXPECT_EQ(playing["screen"], "game");
    EXPECT_EQ(playing["board"]["id"], "Buah_Buahan_0");
    const Json& done = states[2];
    EXPECT_EQ(done["overlay"], "complete");
    EXPECT_EQ(done["completedLevels"], Json::array({"Buah_Buahan_0"}));
    const Json& next = states[3];
    EXPECT_EQ(next["overlay"], "");
    EXPECT_EQ(next["screen"], "game");
    EXPECT_EQ(next["activeLevelIndex"], 1);
    EXPECT_EQ(next["board"]["id"], "Buah_Buahan_1");
    EXPECT_EQ(states[4]["screen"], "category_levels");
    // The save file holds it all in its own layout.
    Json save = SaveFile();
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["completedLevels"], Json::array({"Buah_Buahan_0"}));
    EXPECT_EQ(save["activeLevelIndex"], 1);
    // The first saved board is the level now being played, not the one just completed.
    EXPECT_EQ(save["savedBoardStates"][0]["wordBoardId"], "Buah_Buahan_1");
}

// Follows the daily puzzle from available to solved, then leaves for the hub and comes back. A
// fresh save starts with 3 hints, as the level test above shows, so the 4 expected here includes
// the award.
TEST_F(WordGameE2eTest, TheDailyPuzzleAwardsItsHintShowsTheCountdownAndHomeKeepsProgress) {
    Outcome r = PlayWithDrags(Script("wordgame_02_daily_puzzle.txt"), dataDir);
    ASSERT_EQ(r.status, 0) << r.raw;
    ASSERT_TRUE(r.AllOk()) << r.raw;
    auto states = r.States();
    ASSERT_EQ(states.size(), 4u) << r.raw;
    EXPECT_TRUE(states[0]["dailyPuzzleAvailable"]);
    const Json& done = states[1];
    EXPECT_EQ(done["screen"], "main") << "the daily puzzle goes back to the main screen";
    EXPECT_EQ(done["hints"], 4);
    EXPECT_EQ(done["nextDailyPuzzleAt"], "20261224");
    EXPECT_FALSE(done["dailyPuzzleAvailable"]);
    auto gets = r.Gets();
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_TRUE(gets[0]["active"]);
    // Hours and minutes are fixed but the seconds may be anything from 00 to 59, so the check does
    // not depend on the exact moment at which the label is read.
    EXPECT_TRUE(std::regex_match(gets[0]["text"].get<std::string>(), std::regex("03:00:[0-5][0-9]"))) << gets[0]["text"];
    EXPECT_FALSE(gets[1]["pressable"]);
    EXPECT_TRUE(r.raw.find("\"scene\":\"Main_Grid\"") != std::string::npos) << "home loads the hub";
    const Json& back = states[3];
    EXPECT_EQ(back["hints"], 4) << "progress survives the trip to the hub";
    EXPECT_EQ(back["completedLevels"], done["completedLevels"]);
}

// Three runs share one data folder and differ in the clock time put into the script. Each run
// reports two states: index 0 as the puzzle opens and index 1 after the drags, so one run's last
// state can be compared with the next run's first.
TEST_F(WordGameE2eTest, AnUnfinishedDailyPuzzleKeepsItsProgressAllDayAndChangesAfterMidnight) {
    auto run = [&](const std::string& time) {
        Outcome r = PlayWithDrags(Replace(Script("wordgame_03_daily_resume.txt"), "@TIME", time), dataDir);
        // EXPECT is used because the lambda returns a value; the callers assert the count again
        // before they index the states.
        EXPECT_TRUE(r.AllOk()) << r.raw;
        auto states = r.States();
        EXPECT_EQ(states.size(), 2u) << r.raw;
        return states;
    };
    auto morning = run("2026-12-23T09:00:00");
    ASSERT_EQ(morning.size(), 2u);
    const Json puzzle = morning[0]["board"]["id"];
    int foundInTheMorning = 0;
    // Adds the flags up as 0 or 1, which counts the found words.
    for (bool found : morning[1]["board"]["foundWords"]) foundInTheMorning += found;
    EXPECT_EQ(foundInTheMorning, 1);

    auto evening = run("2026-12-23T23:59:00");
    ASSERT_EQ(evening.size(), 2u);
    EXPECT_EQ(evening[0]["board"]["id"], puzzle) << "the same puzzle all day";
    EXPECT_EQ(evening[0]["board"]["foundWords"], morning[1]["board"]["foundWords"]) << "with its progress";
    EXPECT_EQ(evening[0]["nextDailyPuzzleAt"], "20261224");

    // Half a minute past midnight is enough: the next puzzle date moves from the 24th to the 25th
    // and no word of the new board is found yet.
    auto nextDay = run("2026-12-24T00:00:30");
    ASSERT_EQ(nextDay.size(), 2u);
    EXPECT_EQ(nextDay[0]["nextDailyPuzzleAt"], "20261225");
    for (bool found : nextDay[0]["board"]["foundWords"]) EXPECT_FALSE(found) << "a fresh puzzle after midnight";
}

// Three program runs on one data folder. In the second, the peek works on a copy of the saved
// progress, so Drags leaves out the word already found and plays the rest.
TEST_F(WordGameE2eTest, QuittingAtAnyPointLosesNothing) {
    // A word found, then the game ends.
    Outcome first = PlayWithDrags(Replace(Script("wordgame_04_resume.txt"), "@WHAT", "word") + "", dataDir);
    ASSERT_TRUE(first.AllOk()) << first.raw;
    // Back again: the word is still found; the rest is played and the game ends while the last word flies.
    Outcome second = PlayWithDrags(Replace(Script("wordgame_04_resume.txt"), "@WHAT", "board"), dataDir);
    ASSERT_TRUE(second.AllOk()) << second.raw;
    auto resumed = second.States();
    // The single state is taken before the rest is played, which is why just one found word is
    // expected below.
    ASSERT_EQ(resumed.size(), 1u);
    int found = 0;
    for (bool flag : resumed[0]["board"]["foundWords"]) found += flag;
    EXPECT_EQ(found, 1);
    Outcome third = PlayScript("wordgame_05_start.txt", dataDir);
    ASSERT_TRUE(third.AllOk()) << third.raw;
    auto states = third.States();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["completedLevels"], Json::array({"Buah_Buahan_0"})) << "the last word counted";
    EXPECT_EQ(states[0]["activeCategory"], "Buah Buahan");
    // The move to the next level must also have been saved, although the game ended during the
    // last word's flight.
    EXPECT_EQ(states[0]["activeLevelIndex"], 1);
}

// Writes a bad save before the program starts, then checks the message, what was kept, the copy
// set aside and the new file. The first text is not JSON at all, so nothing can be kept; the
// second is valid JSON with one board state that does not fit, so its completed level must
// survive.
TEST_F(WordGameE2eTest, ADamagedSaveCostsOnlyThatFileKeptAsideWithAClearError) {
    struct Case {
        std::string text;
        // A part of the expected message, looked up in the program's raw output.
        std::string error;
        Json completed;
    } cases[] = {
        {"{ not json", "it is not a JSON object", Json::array()},
        {R"({"currentHints":5,"savedBoardStates":[{"wordBoardId":"../../x","wordBoardSize":3}],"completedLevels":["Hewan_0"]})",
         "board state 0 does not fit", Json::array({"Hewan_0"})},
    };
    for (const Case& c : cases) {
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::ofstream(dataDir + "/save.dat") << c.text;
        Outcome r = PlayScript("wordgame_05_start.txt", dataDir);
        ASSERT_EQ(r.status, 0) << r.raw;
        EXPECT_NE(r.raw.find(c.error), std::string::npos) << r.raw;
        EXPECT_NE(r.raw.find("kept as"), std::string::npos) << r.raw;
        auto states = r.States();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0]["completedLevels"], c.completed) << "what fitted is kept";
        // Only the beginning of the name is matched, so the test does not depend on the suffix.
        // The name stays empty if no such file exists.
        std::string aside;
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().rfind("save.dat.corrupt-", 0) == 0) aside = entry.path().string();
        ASSERT_FALSE(aside.empty()) << "the damaged file is kept";
        EXPECT_EQ(ReadAll(aside), c.text);
        EXPECT_TRUE(SaveFile().is_object()) << "a sound file replaces it";
    }
}

// The device back key (Back or Escape) runs each screen's back control in turn, from the game
// screen back to the hub, and leaves the completion overlay (which has no close control) alone.
TEST_F(WordGameE2eTest, TheBackKeyRunsEachScreensBackControl) {
    struct Case {
        std::string name;
        std::string script;  // after loading the game and opening the first level
        std::vector<std::string> where;  // scene/screen(+overlay) at each state
    };
    // The first case uses key Back and key Cancel in turn, so both must run the same controls. Its
    // script asks for the state five times, matching the five expected places.
    const std::vector<Case> cases = {
        {"screens back to the hub",
         "state\nkey Back\nwait 0.6\nstate\nkey Cancel\nwait 0.6\nstate\nkey Back\nwait 0.6\nstate\n"
         "key Back\nstep 30\nstate\n",
         {"WordGame/game", "WordGame/category_levels", "WordGame/categories", "WordGame/main", "Main_Grid"}},
        // Pressed once the overlay has slid in and before it slides away again; the next level
        // is then on the game screen beneath it.
        {"completion overlay up", "# @play-board\nwait 1.0\nstate\nkey Back\nwait 1.5\nstate\n",
         {"WordGame/game+complete", "WordGame/game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // Both cases begin on the game screen of a fresh save, as the data folder is emptied
        // before each one.
        Outcome r = PlayWithDrags(
            "load WordGame\nstep 2\ntap Canvas/Screens/main/ContinueButton\nwait 0.6\n" + c.script + "quit\n", dataDir);
        EXPECT_EQ(r.status, 0) << r.raw;
        EXPECT_TRUE(r.AllOk()) << r.raw;
        std::vector<std::string> where;
        for (const auto& answer : r.answers) {
            if (!answer.contains("state")) continue;
            const Json& state = answer["state"];
            // Builds a label such as WordGame/game+complete from the scene, the screen and a
            // non-empty overlay. For other scenes the label is the scene name alone, and their
            // state is not read for these fields.
            std::string place = answer["scene"].get<std::string>();
            if (place == "WordGame") place += "/" + state["screen"].get<std::string>();
            if (place.rfind("WordGame", 0) == 0 && !state["overlay"].get<std::string>().empty())
                place += "+" + state["overlay"].get<std::string>();
            where.push_back(place);
        }
        // Comparing the whole lists checks the number of states as well as their order.
        EXPECT_EQ(where, c.where) << r.raw;
    }
}

}  // namespace
