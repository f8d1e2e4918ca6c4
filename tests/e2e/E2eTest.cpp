// End-to-end: the hub, one script per scenario (tests/e2e/scripts).
#include <signal.h>
#include <unistd.h>

#include "E2eSupport.h"

namespace {

using namespace e2e;

// Runs the game as a separate process on scripted taps and drags, then checks its JSON answers,
// its exit status and the files left in dataDir. Most scenarios hand over a whole script and read
// the collected Outcome afterwards. Scenarios that play a level first need its state, since
// DragsFor builds the drags from the letters and words reported there. Restart scenarios reuse one
// dataDir, so progress passes from run to run through the saved files. The signal scenarios use
// LiveGame instead, which keeps the process open between commands so that it can be stopped in the
// middle of a level.
const std::string kWheel = "Canvas/Screens/game/LetterWheel/Letter";

class E2eTest : public E2eFixture {
protected:
    // One drag per level word over the wheel letters that spell it; a repeated letter takes
    // the next unused wheel position.
    static std::string DragsFor(const Json& level) {
        std::string letters = level["letters"];
        std::string out;
        for (const auto& w : level["words"]) {
            std::string word = w;
            // Starts afresh for each word, since a wheel letter may serve again in the next word
            // but not twice in one drag. With letters "ANA" and the word "ANA", the second A skips
            // position 0 as used and position 1 as N, so the drag visits 0, 1, 2.
            std::vector<bool> used(letters.size(), false);
            std::string cmd = "drag";
            for (char ch : word) {
                size_t k = 0;
                while (k < letters.size() && (used[k] || letters[k] != ch)) ++k;
                // Gives up on the whole level: the drags built so far are dropped and the result
                // is a single line naming the word.
                if (k == letters.size()) return "# cannot spell " + word + "\n";
                used[k] = true;
                cmd += " " + kWheel + std::to_string(k);
            }
            out += cmd + "\n" + "wait 0.3\n";
        }
        return out;
    }

    // The play-through script with one drag per word of the level its opening shows.
    Outcome CompleteFirstLevel(const std::string& data) {
        // The drags can't be written in advance because they depend on the level shown, so the
        // callback works them out from the first state. Without an open level it inserts nothing,
        // and the later checks then fail.
        return PlayWithInsert("02_complete_first_level.txt", "# @drag-words", [](const std::vector<Json>& states) {
            return states[0]["level"].is_object() ? DragsFor(states[0]["level"]) : std::string();
        }, data);
    }

};

TEST_F(E2eTest, FirstStartShowsTheHub) {
    Outcome r = PlayScript("01_first_start.txt", dataDir);
    ASSERT_EQ(r.status, 0) << r.raw;
    ASSERT_TRUE(r.AllOk()) << r.raw;
    auto s = r.States().at(0);
    EXPECT_EQ(s["coins"], 500);
    EXPECT_EQ(s["game_points"], 0);
    EXPECT_EQ(s["screen"], "main");
    EXPECT_EQ(s["popup"], "");
    EXPECT_TRUE(s["level"].is_null());
    auto gets = r.Gets();
    // Stops here on a wrong count, because the lines below index both answers.
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_EQ(gets[0]["text"], "ANAGRAM TAHAP 1");
    EXPECT_TRUE(gets[0]["active"]);
    EXPECT_TRUE(gets[0]["pressable"]);
    EXPECT_EQ(gets[1]["text"], "500");
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / "save.json")) << "quitting saves";
}

TEST_F(E2eTest, FormingEveryWordCompletesTheLevelAndPlaysOn) {
    Outcome r = CompleteFirstLevel(dataDir);
    ASSERT_EQ(r.status, 0) << r.raw;
    ASSERT_TRUE(r.AllOk()) << r.raw;
    auto states = r.States();
    ASSERT_EQ(states.size(), 3u) << r.raw;
    const Json& playing = states[0];
    EXPECT_EQ(playing["screen"], "game");
    EXPECT_EQ(playing["level"]["game_level_number"], 1);

    const Json& done = states[1];
    EXPECT_EQ(done["popup"], "level_complete");
    EXPECT_EQ(done["coins"], 490) << "the one-letter hint cost 10";
    EXPECT_GT(done["game_points"].get<int>(), 0);
    EXPECT_EQ(done["next_level_index"], 1);

    const Json& next = states[2];
    EXPECT_EQ(next["popup"], "");
    EXPECT_EQ(next["screen"], "game");
    EXPECT_EQ(next["level"]["game_level_number"], 2);
    EXPECT_EQ(next["coins"], 490);
    // Points are compared with the previous state, not a fixed number: moving on to the next level
    // must neither add nor lose any.
    EXPECT_EQ(next["game_points"], done["game_points"]);
}

TEST_F(E2eTest, QuitAndStartAgainKeepsProgressCoinsAndSettings) {
    Outcome played = CompleteFirstLevel(dataDir);
    ASSERT_EQ(played.status, 0) << played.raw;
    Outcome settings = PlayScript("03_restart_settings.txt", dataDir);
    ASSERT_EQ(settings.status, 0) << settings.raw;
    ASSERT_TRUE(settings.AllOk()) << settings.raw;
    auto knobs = settings.Gets();
    ASSERT_EQ(knobs.size(), 2u);
    // The script reads the same kind of position twice, first with music on and then off, so the
    // switch is judged by how its knob moves.
    float on = knobs[0]["rect"]["x"], off = knobs[1]["rect"]["x"];
    EXPECT_GT(on, off) << "the switch's knob moved left: music off";
    // Taken from the second run, after the settings changed; the third run must report the same
    // values from disk alone.
    Json before = settings.States().at(0);

    Outcome again = PlayScript("03_restart_check.txt", dataDir);
    ASSERT_EQ(again.status, 0) << again.raw;
    ASSERT_TRUE(again.AllOk()) << again.raw;
    Json after = again.States().at(0);
    EXPECT_EQ(after["coins"], before["coins"]);
    EXPECT_EQ(after["coins"], 490);
    EXPECT_EQ(after["game_points"], before["game_points"]);
    EXPECT_EQ(after["next_level_index"], 1);
    EXPECT_EQ(after["num_levels_till_ad_shows"], before["num_levels_till_ad_shows"]);
    EXPECT_FLOAT_EQ(again.Gets().at(0)["rect"]["x"].get<float>(), off) << "music is still off";

    // With exceptions turned off, unreadable text parses to a discarded value, which the is_object
    // check below turns into an ordinary test failure.
    Json save = Json::parse(ReadAll(dataDir + "/save.json"), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["sound_manager"]["is_music_on"], false);
    EXPECT_EQ(save["sound_manager"]["is_sound_effects_on"], true);
}

TEST_F(E2eTest, ASeedReplaysAWholePlayedLevelWithShufflesAndHints) {
    // Shuffles, a one-letter and a multi-letter hint that finishes the level, then the next level.
    std::string shuffle = "tap Canvas/Screens/game/ShuffleButton\nwait 0.5\n";
    // Each shuffle is followed by readings of three wheel letters, which makes the resulting order
    // visible in the answers. The script shuffles five times, so a run yields 15 such readings.
    for (int k = 0; k < 3; ++k) shuffle += "get " + kWheel + std::to_string(k) + "\n";
    const std::string script = "tap Canvas/Screens/main/PlayButton\nwait 0.5\n" + shuffle + shuffle +
                               "tap Canvas/Screens/game/HintButton\nwait 0.5\nstate\n" + shuffle +
                               "tap Canvas/Screens/game/MultiHintButton\nwait 1.5\nstate\n"
                               "tap Canvas/Popups/LevelCompletePopup/Card/PlayNextButton\nwait 1\n" +
                               shuffle + shuffle + "tap Canvas/Screens/game/HintButton\nwait 0.5\nstate\nquit\n";
    std::string path = (root / "seeded.txt").string();
    // The temporary stream is closed at the end of this statement, so the script is fully on disk
    // before the game opens it.
    std::ofstream(path) << script;
    // Every run gets its own data directory; a shared one would let the second run start from the
    // first one's save and differ for that reason.
    Outcome first = Play(path, (root / "first").string(), 9);
    Outcome again = Play(path, (root / "again").string(), 9);
    Outcome other = Play(path, (root / "other").string(), 10);
    ASSERT_TRUE(first.AllOk()) << first.raw;
    ASSERT_EQ(first.States().size(), 3u) << first.raw;
    EXPECT_EQ(first.States()[1]["popup"], "level_complete") << "the multi-letter hint finished the level";
    EXPECT_EQ(first.States()[2]["level"]["game_level_number"], 2);
    // Compares the complete output, so a difference in any answer counts, not just in the letters.
    EXPECT_EQ(first.raw, again.raw);
    EXPECT_NE(first.Gets(), other.Gets()) << "another seed shuffles otherwise";
}

TEST_F(E2eTest, TappingTheAdvertsCloseButtonAnswersWithWhatItHit) {
    // The tap destroys the advert it hit; the answer names the object all the same.
    std::string path = (root / "advert.txt").string();
    // Answers are looked up by command position, counted from 0: the advert's close tap is 3 and
    // the hint tap is 5. Adding or removing a command here shifts those indices.
    std::ofstream(path) << "wait 1\ntap Canvas/Screens/main/PlayButton\nwait 3.5\ntap SampleAd/Card/Close\nstep 2\n"
                           "tap Canvas/Screens/game/HintButton\nstate\nquit\n";
    Outcome r = Play(path, dataDir);
    ASSERT_EQ(r.status, 0) << r.raw;
    ASSERT_TRUE(r.AllOk()) << r.raw;
    ASSERT_GE(r.answers.size(), 4u);
    // rfind with start 0 is a prefix test, so a hit on a child of the button passes too.
    EXPECT_EQ(r.answers[3]["hit"].get<std::string>().rfind("SampleAd/Card/Close", 0), 0u) << r.raw;
    EXPECT_EQ(r.answers[5]["hit"].get<std::string>().rfind("Canvas/Screens/game/HintButton", 0), 0u)
        << "the advert is gone: the game takes the touches again";
    // 500 less the hint's 10 shows that the second tap not only hit the button but also worked.
    EXPECT_EQ(r.States().at(0)["coins"], 490);
}

TEST_F(E2eTest, DamagedSaveStartsFreshLogsAndKeepsTheFileAside) {
    // Cut off with its brackets still open, so it is not valid JSON. The 777 coins differ from the
    // starting 500, which would expose values salvaged from the damaged text.
    const std::string damaged = R"({"save":{"coins":777,"levels":[{"id":"rumahku-rumah-001")";
    std::ofstream(dataDir + "/save.json") << damaged;
    Outcome r = PlayScript("04_damaged_save.txt", dataDir);
    ASSERT_EQ(r.status, 0) << r.raw;
    ASSERT_TRUE(r.AllOk()) << r.raw;
    auto s = r.States().at(0);
    EXPECT_EQ(s["coins"], 500);
    EXPECT_EQ(s["next_level_index"], 0);
    EXPECT_EQ(s["screen"], "main");

    bool logged = false;
    for (auto& a : r.answers)
        if (a.contains("lines"))
            for (auto& l : a["lines"])
                if (l["level"] == "error" && l["text"].get<std::string>().find("save.json") != std::string::npos)
                    logged = true;
    EXPECT_TRUE(logged) << r.raw;

    int kept = 0;
    for (auto& e : fs::directory_iterator(dataDir)) {
        std::string name = e.path().filename().string();
        // The trailing dot leaves out save.json itself, which the run has written anew, and
        // matches only names that extend it.
        if (name.rfind("save.json.", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadAll(e.path().string()), damaged) << "kept as it was";
        }
    }
    EXPECT_EQ(kept, 1);
    Json fresh = Json::parse(ReadAll(dataDir + "/save.json"), nullptr, false);
    ASSERT_TRUE(fresh.is_object()) << "the run wrote a good file in its place";
}


// The game driven line by line through pipes, so that it can be signalled mid-game.
class LiveGame {
public:
    // Two pipes link the processes: in carries commands to the game's standard input, out brings
    // its answers back. If a pipe can't be made, pid_ and both streams keep their empty defaults.
    explicit LiveGame(const std::string& data) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // The child drops the parent's ends. If it kept the write end of its own input, it
            // would never see end of file there.
            close(in[1]);
            close(out[0]);
            execl(WG_WORDGAMES, WG_WORDGAMES, "--headless", "--seed", "5", "--data-dir", data.c_str(), "--script", "-",
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit leaves at once, without running the test
            // program's exit handlers or flushing its copied buffers in the child.
            _exit(127);
        }
        // The parent must let go of the child's ends too: while it held out[1], a read after the
        // game's death would block instead of reporting end of file.
        close(in[0]);
        close(out[1]);
        toGame_ = fdopen(in[1], "w");
        fromGame_ = fdopen(out[0], "r");
    }
    // Also covers a test that an ASSERT ended early: a game still running is killed and then
    // reaped, so it doesn't outlive the test.
    ~LiveGame() {
        if (toGame_) fclose(toGame_);
        if (fromGame_) fclose(fromGame_);
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Sends commands and returns the answer of the last one.
    Json Send(const std::string& commands) {
        // Relies on one answer line per command line: "tap …\nwait 0.5\nstate\n" has three
        // newlines, so three lines are read and the state's answer is returned.
        size_t count = 0;
        for (char c : commands) count += c == '\n';
        fputs(commands.c_str(), toGame_);
        // A stream on a pipe is buffered; without the flush the commands could stay here while the
        // loop below waits for answers to them.
        fflush(toGame_);
        Json last;
        char buf[1 << 16];
        // fgets returns null once the game has closed its output, which ends the loop early with
        // the last answer received, or null if there was none.
        for (size_t i = 0; i < count && fgets(buf, sizeof buf, fromGame_); ++i) last = Json::parse(buf, nullptr, false);
        return last;
    }
    // Signals the game and returns its exit status (-1 when a signal ended it).
    int StopWith(int signal) {
        // The command pipe is still open here, so the game ends because of the signal and not
        // because its input ran out.
        kill(pid_, signal);
        int st = 0;
        waitpid(pid_, &st, 0);
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    FILE* toGame_ = nullptr;
    FILE* fromGame_ = nullptr;
};

// The pair holds the signal to send and the number of levels to finish before it.
class SignalTest : public E2eTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// A stop signal after finished levels ends the game as a window close does: saved, exit 0,
// with the finished levels and the words of the level being played.
TEST_P(SignalTest, StopSignalSavesAndExitsCleanly) {
    auto [signal, levels] = GetParam();
    // No interstitial advert in between: the drags go to the wheel.
    std::ofstream(dataDir + "/save.json") << R"({"save":{"levels":[],"coins":500,"game_points":0,"num_levels_till_ad_shown":1000}})";
    LiveGame game(dataDir);
    Json state = game.Send("tap Canvas/Screens/main/PlayButton\nwait 0.5\nstate\n");
    std::vector<std::string> finished;
    for (int i = 0; i < levels; ++i) {
        ASSERT_TRUE(state.contains("state")) << state;
        finished.push_back(state["state"]["level"]["id"]);
        state = game.Send(DragsFor(state["state"]["level"]) +
                          "wait 1.5\ntap Canvas/Popups/LevelCompletePopup/Card/PlayNextButton\nwait 1\nstate\n");
    }
    ASSERT_TRUE(state.contains("state")) << state;
    Json playing = state["state"]["level"];
    Json oneWord = playing;
    // Keeps just the first word, so that the level is started but not completed when the signal
    // arrives.
    oneWord["words"] = Json::array({playing["words"][0]});
    state = game.Send(DragsFor(oneWord) + "state\n");
    ASSERT_EQ(state["state"]["level"]["found_words"].size(), 1u) << state;

    EXPECT_EQ(game.StopWith(signal), 0);
    Json save = Json::parse(ReadAll(dataDir + "/save.json"), nullptr, false);
    ASSERT_TRUE(save.is_object());
    const Json& records = save["save"]["levels"];
    // One record per finished level plus the one in play: the SIGTERM case finishes 3 and expects
    // 4, in playing order with the unfinished one last.
    ASSERT_EQ(records.size(), finished.size() + 1);
    for (size_t i = 0; i < finished.size(); ++i) {
        EXPECT_EQ(records[i]["id"], finished[i]);
        EXPECT_EQ(records[i]["data"]["completed"], true);
    }
    EXPECT_EQ(records.back()["id"], playing["id"]);
    EXPECT_EQ(records.back()["data"]["found_words"], Json::array({playing["words"][0]}));
}

// The last argument names each case from the signal's description and the level count, for example
// "Term3" for "Terminated" with 3 levels. Names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(std::pair{SIGTERM, 3}, std::pair{SIGINT, 1}, std::pair{SIGHUP, 1}),
                         [](const auto& info) { return std::string(strsignal(info.param.first)).substr(0, 4) + std::to_string(info.param.second); });

}  // namespace
