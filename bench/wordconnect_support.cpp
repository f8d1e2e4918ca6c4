#include "wordconnect_support.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "wordconnect/ui/MainGridScene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace BenchContent {

std::string ShippedAssets() { return std::string(WG_SOURCE_DIR) + "/assets"; }

const std::string& TenThousandLevels() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::string root = (fs::temp_directory_path() / "wordgames-bench-assets").string();
        if (fs::exists(root + "/wordconnect/catalogue.json")) return root;
        fs::create_directories(root);
        std::string command = WG_GENERATOR;
        command += " --levels 10000 --out ";
        command += root;
        command += "/wordconnect >/dev/null";
        return std::system(command.c_str()) == 0 ? root : std::string();
    }();
    return dir;
}

bool StartHub(const std::string& assets, const std::string& dataDir, bool nullBackend, std::string& error) {
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Application::SetAssetsPath(assets);
    Engine::EngineOptions options;
    options.headless = true;
    bool started = nullBackend ? Engine::EngineLoop::Init(options, Engine::CreateNullBackend(), error)
                               : Engine::EngineLoop::Init(options, error);
    if (!started) return false;
    Engine::SceneManager::Register("Main_Grid", WordConnect::BuildMainGridScene);
    Engine::SceneManager::LoadSceneNow("Main_Grid");
    return true;
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& samples, const std::string& unit) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double quantile) {
        return samples[std::min(samples.size() - 1, static_cast<size_t>(quantile * static_cast<double>(samples.size())))];
    };
    state.counters["p50_" + unit] = at(0.50);
    state.counters["p99_" + unit] = at(0.99);
    state.counters["max_" + unit] = samples.back();
}

}  // namespace BenchContent
