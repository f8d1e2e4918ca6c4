#pragma once
// The end-to-end harness: runs the real wordgames binary in headless script mode on a script and
// reads its JSON answers back line by line. Each game's end-to-end suite derives from E2eFixture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Outcome {
    int status = -1;
    std::vector<Json> answers;
    std::string raw;

    // The answers carrying a scene state, in order.
    std::vector<Json> States() const {
        std::vector<Json> out;
        for (auto& a : answers)
            if (a.contains("state")) out.push_back(a["state"]);
        return out;
    }
    // The answers of "get", in order.
    std::vector<Json> Gets() const {
        std::vector<Json> out;
        for (auto& a : answers)
            if (a.contains("components")) out.push_back(a);
        return out;
    }
    bool AllOk() const {
        for (auto& a : answers)
            if (!a.value("ok", false)) return false;
        return !answers.empty();
    }
};

class E2eFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suites run in parallel under ctest: each test gets a folder of its own.
        root = fs::path(WG_TEST_TMP) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root);
        dataDir = (root / "data").string();
        fs::create_directories(dataDir);
    }

    // Runs the binary on a script file and parses every answer line. `size` is the surface's
    // "WxH" in pixels; empty keeps the default window size.
    Outcome Play(const std::string& scriptPath, const std::string& data, unsigned seed = 5,
                 const std::string& size = "") const {
        Outcome r;
        std::string cmd = Quote(WG_WORDGAMES) + " --headless --seed " + std::to_string(seed) + " --data-dir " + Quote(data) +
                          (size.empty() ? "" : " --size " + Quote(size)) + " --script " + Quote(scriptPath) + " 2>>" +
                          Quote((root / "stderr.txt").string());
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[65536];
        std::string line;
        while (fgets(buf, sizeof buf, p)) {
            line += buf;
            if (line.empty() || line.back() != '\n') continue;
            r.raw += line;
            Json j = Json::parse(line, nullptr, false);
            if (j.is_discarded()) ADD_FAILURE() << "not a JSON answer: " << line;
            else r.answers.push_back(j);
            line.clear();
        }
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    // Writes the script lines to a file named after the script; answers its path.
    std::string WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
        const fs::path path = root / (name + ".txt");
        std::ofstream out(path);
        for (const auto& line : lines) out << line << '\n';
        return path.string();
    }
    // Plays the given script lines on a data folder of their own, named after the script.
    Outcome PlayLines(const std::string& name, const std::vector<std::string>& lines, const std::string& size = "") const {
        return Play(WriteLines(name, lines), (root / (name + "-data")).string(), 5, size);
    }
    Outcome PlayScript(const std::string& name, const std::string& data) const {
        return Play(std::string(WG_E2E_SCRIPTS) + "/" + name, data);
    }

    // Plays a script whose marker line ("# @name ...") is replaced by the commands `insert` makes
    // from the states that the lines before the marker answer. The same seed and the same commands
    // give the same game, so those lines run first on a throwaway data folder. When the first run
    // gives no state, or insert gives nothing, the first run's outcome is returned.
    Outcome PlayWithInsert(const std::string& name, const std::string& marker,
                           const std::function<std::string(const std::vector<Json>&)>& insert,
                           const std::string& data) const {
        const std::string script = ReadAll(std::string(WG_E2E_SCRIPTS) + "/" + name);
        size_t at = script.find(marker);
        EXPECT_NE(at, std::string::npos) << marker << " in " << name;
        if (at == std::string::npos) return {};
        std::string peek = (root / "peek.txt").string();
        std::ofstream(peek) << script.substr(0, at) << "quit\n";
        Outcome first = Play(peek, (root / "peek-data").string());
        auto states = first.States();
        EXPECT_FALSE(states.empty()) << first.raw;
        std::string commands = states.empty() ? std::string() : insert(states);
        if (commands.empty()) return first;
        std::string full = (root / "full.txt").string();
        size_t lineEnd = script.find('\n', at);
        std::ofstream(full) << script.substr(0, at) << commands << script.substr(lineEnd + 1);
        return Play(full, data);
    }

    fs::path root;
    std::string dataDir;
};

}  // namespace e2e
