// Drives the real program through its script mode on the engine's test scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {

// A status of -1 means the program couldn't be started or didn't exit normally. The answers keep
// the order of the output lines, so tests address them by command index.
struct RunResult {
    int status = -1;
    std::vector<json> answers;
};

// Writes the script into a directory of its own, runs the program on it and parses its standard
// output line by line. The directory is wiped first, so two tests mustn't share a name.
RunResult RunScript(const std::string& name, const std::string& script, const std::string& extraArgs = "") {
    namespace fs = std::filesystem;
    std::string dir = std::string(WG_TEST_TMP) + "/script-" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string file = dir + "/commands.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program opens it.
    std::ofstream(file) << script;
    // Standard error goes to a file, which keeps log text out of the JSON lines read from the
    // pipe.
    std::string cmd = std::string(WG_WORDGAMES) + " --headless --scene EngineTest --seed 3 --data-dir " + dir +
                      " --script " + file + " " + extraArgs + " 2>" + dir + "/stderr.txt";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The output has been read to its end by now; pclose then waits for the program and returns
    // its wait status, from which the exit code can be taken only after a normal exit.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a bad line gives a discarded value. It is reported and still
        // stored, so later answers keep their index.
        json j = json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not one JSON object per line: " << line;
        r.answers.push_back(j);
    }
    return r;
}

}  // namespace

TEST(ScriptMode, AnswersEveryCommandOnTheTestScene) {
    // This path lies in the directory RunScript creates for the name "all", so the two must change
    // together.
    std::string shot = std::string(WG_TEST_TMP) + "/script-all/shot.png";
    auto r = RunScript("all",
                       "# a comment line\n"
                       "state\n"
                       "tap Canvas/TapButton\n"
                       "tap Canvas/TapButton   # trailing comment\n"
                       "get Canvas/Counter\n"
                       "tap Canvas/DisabledButton\n"
                       "get Canvas/DisabledButton\n"
                       "tap Canvas/Switch\n"
                       "key Down\n"
                       "key Submit\n"
                       "press 540 1050\n"
                       "move 600 1050\n"
                       "release 600 1050\n"
                       "drag Canvas/List/Content/Item1 Canvas/List/Content/Item3\n"
                       "wait 1.3\n"
                       "step 3\n"
                       "state\n"
                       "tree Canvas/List\n"
                       "tap Canvas/LoadMissing\n"
                       "logs\n"
                       "pause\n"
                       "resume\n"
                       "screenshot " + shot + "\n"
                       "quit\n");
    // There are 23 commands, and the comment line gets no answer. Counting from 0, answer 3 is the
    // get of the counter, 15 the second state, 16 the tree and 18 the logs.
    ASSERT_EQ(r.answers.size(), 23u);
    // Tapping a disabled button or one whose load fails still answers ok, because the tap itself
    // was carried out.
    for (auto& a : r.answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.answers[0]["scene"], "EngineTest");
    EXPECT_EQ(r.answers[0]["state"]["taps"], 0);
    EXPECT_EQ(r.answers[1]["hit"], "Canvas/TapButton") << "labels take no rays";
    EXPECT_EQ(r.answers[3]["text"], "Ketukan: 2");
    EXPECT_FALSE(r.answers[5]["pressable"].get<bool>());
    const json& st = r.answers[15]["state"];
    EXPECT_EQ(st["taps"], 3) << "two taps and the keyboard submit on the first control; the disabled button and the drag don't count";
    EXPECT_TRUE(st["toggle"].get<bool>());
    EXPECT_GE(st["pulses"], 2);
    EXPECT_EQ(st["submits"], 1);
    EXPECT_EQ(r.answers[16]["tree"]["name"], "List");
    // The log may hold other lines too, so the error is searched for instead of expected at a
    // fixed place.
    bool logged = false;
    for (auto& l : r.answers[18]["lines"])
        logged |= l["text"].get<std::string>().find("NoSuchScene") != std::string::npos && l["level"] == "error";
    EXPECT_TRUE(logged);
    EXPECT_TRUE(std::filesystem::file_size(shot) > 1000);
}

TEST(ScriptMode, ErrorsAnswerAndTheScriptGoesOn) {
    // The first six commands fail in different ways: missing object, unknown command, bad number,
    // unknown key, unknown scene and a drag without a target.
    auto r = RunScript("errors",
                       "tap No/Such/Object\n"
                       "frobnicate\n"
                       "step many\n"
                       "key Sideways\n"
                       "load NoSuchScene\n"
                       "drag Canvas/TapButton\n"
                       "state\n");
    ASSERT_EQ(r.answers.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(r.answers[i]["ok"].get<bool>()) << i;
        EXPECT_FALSE(r.answers[i]["error"].get<std::string>().empty()) << i;
    }
    EXPECT_TRUE(r.answers[6]["ok"].get<bool>()) << "the scene is still there after the failed load";
    EXPECT_EQ(r.answers[6]["scene"], "EngineTest");
    // One failed command is enough for exit status 1, even though the last command succeeded.
    EXPECT_EQ(r.status, 1);
}

TEST(ScriptMode, ClockIsSetRunsWithFramesAndRefusesBadTimes) {
    auto r = RunScript("clock",
                       "clock 2026-12-23T23:59:00\n"
                       "wait 61\n"
                       "clock\n"
                       "clock 2026-02-30T10:00:00\n"
                       "clock system\n");
    ASSERT_EQ(r.answers.size(), 5u);
    EXPECT_EQ(r.answers[0]["now"], "2026-12-23T23:59:00");
    EXPECT_EQ(r.answers[0]["set"], true);
    // 61 seconds after 23:59:00 is 00:00:01 on the next day, so the date has to roll over as well.
    EXPECT_EQ(r.answers[2]["now"], "2026-12-24T00:00:01");
    // February has no 30th day; the time is refused instead of being moved into March.
    EXPECT_EQ(r.answers[3]["ok"], false);
    EXPECT_EQ(r.answers[4]["set"], false);
    EXPECT_EQ(r.status, 1);
}
