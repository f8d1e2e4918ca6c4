// Whole-process figures of the real wordgames binary: start-up to the first frame of the hub
// (shipped content and 10,000 generated levels), and the peak resident memory after ten levels
// played through the script mode, headless and, when a display is there (for instance under
// xvfb-run), in the window.
#include <benchmark/benchmark.h>

#include "wordconnect_support.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "wordconnect/catalogue/LevelCatalogue.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kShippedContent = BenchContent::ShippedAssets();


const std::string kFormatFlag = "-f", kPeakFormat = "%M", kOutputFlag = "-o";
const std::string kSeedFlag = "--seed", kSeed = "5", kAssetsFlag = "--assets", kDataFlag = "--data-dir",
                  kScriptFlag = "--script";

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
    std::string output;
};

// Runs the binary on a script with a fresh data folder; stdout is kept, stderr dropped.
Run RunGame(const std::string& assets, const std::string& script, bool headless) {
    Run r;
    fs::path work = fs::path(BenchContent::ScratchPath("wordgames-bench-process"));
    fs::remove_all(work);
    fs::create_directories(work / "data");
    std::string scriptPath = (work / "script.txt").string(), outPath = (work / "out.txt").string();
    std::ofstream(scriptPath) << script;
    // WG_BENCH_APP measures another build of the game, e.g. the one before a change.
    const char* otherApp = std::getenv("WG_BENCH_APP");
    const std::string app = otherApp ? otherApp : WG_APP, dataDir = (work / "data").string();
    std::vector<std::string> args;
    // The peak is read by GNU time: a child started straight from this (large) process would
    // inherit its peak, as a new program keeps the high-water mark of the one it replaces.
    const std::string timeTool = "/usr/bin/time", peakPath = (work / "peak.txt").string();
    args.reserve(16);
    for (const std::string* a : std::initializer_list<const std::string*>{&timeTool, &kFormatFlag, &kPeakFormat, &kOutputFlag, &peakPath})
        args.push_back(*a);
    args.push_back(app);
    if (headless) args.emplace_back("--headless");
    for (const std::string* a : std::initializer_list<const std::string*>{&kSeedFlag, &kSeed, &kAssetsFlag, &assets, &kDataFlag, &dataDir, &kScriptFlag, &scriptPath})
        args.push_back(*a);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The last line holds the peak; a failing game adds a line about its status before it.
    double peakKiB = 0;
    std::ifstream peakFile(peakPath);
    for (std::string line; std::getline(peakFile, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) peakKiB = std::atof(line.c_str());
    r.peakMiB = peakKiB / 1024.0;
    std::ifstream in(outPath);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

void BM_ProcessStartupToFirstFrame(benchmark::State& state, bool generated) {
    std::string assets = generated ? BenchContent::TenThousandLevels() : kShippedContent;
    if (assets.empty()) {
        state.SkipWithError("catalogue generator failed");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        Run r = RunGame(assets, "quit\n", true);
        if (!r.ok) {
            state.SkipWithError("the game failed");
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = r.peakMiB;
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK_CAPTURE(BM_ProcessStartupToFirstFrame, shipped, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStartupToFirstFrame, generated_10000, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first ten levels of the shipped catalogue, each word dragged over the wheel letters
// that spell it, then on to the next level from the completion popup (closing the advert
// when one shows).
std::string TenLevelScript() {
    auto packs = WordConnect::LoadCatalogueManifest(kShippedContent + "/wordconnect", {});
    WordConnect::CreateCategoryLevelDatas(packs, {});
    const std::string wheel = "Canvas/Screens/game/LetterWheel/Letter";
    std::string script = "tap Canvas/Screens/main/PlayButton\nwait 0.5\n";
    int played = 0;
    for (auto& pack : packs)
        for (auto& category : pack.categoryInfos)
            for (auto& level : category.LevelDatas) {
                if (played == 10) break;
                const std::string& letters = level.Letters();
                for (auto& word : level.Words()) {
                    std::vector<bool> used(letters.size(), false);
                    std::string drag = "drag";
                    for (char ch : word.Word()) {
                        size_t k = 0;
                        while (k < letters.size() && (used[k] || letters[k] != ch)) ++k;
                        if (k == letters.size()) break;
                        used[k] = true;
                        drag += " " + wheel + std::to_string(k);
                    }
                    script += drag + "\nwait 0.3\n";
                }
                // An interstitial advert may follow; its close button answers once it has run.
                script += "wait 1.5\ntap Canvas/Popups/LevelCompletePopup/Card/PlayNextButton\nwait 3.5\n"
                          "tap SampleAd/Card/Close\nwait 1\n";
                ++played;
            }
    return script + "state\nquit\n";
}

void BM_ProcessPeakMemoryAfterTenLevels(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run for the window figure)");
        return;
    }
    std::string script = TenLevelScript();
    Run last;
    for (auto _ : state) {
        last = RunGame(kShippedContent, script, headless);
        state.SetIterationTime(last.seconds);
    }
    // The level the hub stands on after the run: 11 when all ten were finished.
    size_t at = last.output.rfind("\"game_level_number\":");
    state.counters["level_after"] = at == std::string::npos ? 0 : std::atof(last.output.c_str() + at + 20);
    int failed = 0;
    std::istringstream lines(last.output);
    for (std::string line; std::getline(lines, line);)
        failed += line.find("\"ok\":false") != std::string::npos && line.find("SampleAd") == std::string::npos;
    state.counters["failed_commands"] = failed;
    state.counters["peak_MiB"] = last.peakMiB;
}
BENCHMARK_CAPTURE(BM_ProcessPeakMemoryAfterTenLevels, headless, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessPeakMemoryAfterTenLevels, window, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
