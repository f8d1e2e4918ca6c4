/*
 * Gives the benchmarks their content folders, scratch folders, a running hub and a percentile
 * report. A caller picks an assets folder and a scratch path, then starts the hub through one of
 * two entry points that differ only in the backend they pass to a shared start routine. That
 * routine sets the paths, starts the engine and loads the hub scene; the caller runs the frames
 * and shuts the engine down. The generated catalogue and the list of scratch folders are kept in
 * function statics, so they last for the whole process.
 */
#include "wordconnect_support.h"

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "wordconnect/ui/MainGridScene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace BenchContent {

std::string ShippedAssets() { return std::string(WG_SOURCE_DIR) + "/assets"; }

// The generator runs at most once per process, on the first call; a failure is remembered too, as
// an empty string that callers must test for.
const std::string& TenThousandLevels() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::string root = (fs::temp_directory_path() / "wordgames-bench-assets").string();
        // A catalogue left by an earlier process is used again, so a changed generator shows only
        // after this folder is deleted.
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

// Names a folder without creating it and notes it for removal at exit. The process id keeps
// parallel runs apart: "demo" in process 42 becomes "demo-42" under the temporary folder.
std::string ScratchPath(const std::string& name) {
    namespace fs = std::filesystem;
    struct Made {
        std::mutex lock;
        std::vector<fs::path> paths;
        ~Made() {
            // The overload with an error code does not report failures by throwing, which in a
            // destructor would end the program.
            std::error_code ignored;
            for (const fs::path& path : paths) fs::remove_all(path, ignored);
        }
    };
    static Made made;
    fs::path path = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::lock_guard<std::mutex> guard(made.lock);
    // Callers may ask for the same name again and again; it is listed once.
    if (std::find(made.paths.begin(), made.paths.end(), path) == made.paths.end()) made.paths.push_back(path);
    return path.string();
}

namespace {

class DrawingNullBackend final : public Engine::Backend {
public:
    bool Init(int width, int height, const std::string& title, std::string& error) override {
        return inner_->Init(width, height, title, error);
    }
    void Shutdown() override { inner_->Shutdown(); }
    // The one answer that differs from the wrapped null backend: the engine is told it has a
    // window, so frames build their draw lists although nothing is shown.
    bool IsHeadless() const override { return false; }
    void PollEvents(std::vector<Engine::InputEvent>& out) override { inner_->PollEvents(out); }
    void Present(const Engine::DrawList& list) override { inner_->Present(list); }
    bool Screenshot(const Engine::DrawList& list, const std::string& path, std::string& error) override {
        return inner_->Screenshot(list, path, error);
    }
    void Resize(int width, int height) override { inner_->Resize(width, height); }
    int LoadTexture(const std::string& path, int& width, int& height) override {
        return inner_->LoadTexture(path, width, height);
    }
    int EmojiTexture(const std::string& glyph, int& width, int& height) override {
        return inner_->EmojiTexture(glyph, width, height);
    }
    Engine::FontMetrics* Metrics() override { return inner_->Metrics(); }
    Engine::AudioDevice* Audio() override { return inner_->Audio(); }

private:
    std::unique_ptr<Engine::Backend> inner_ = Engine::CreateNullBackend();
};

bool StartOn(const std::string& assets, const std::string& dataDir, std::unique_ptr<Engine::Backend> backend,
             std::string& error) {
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Application::SetAssetsPath(assets);
    Engine::EngineOptions options;
    options.headless = true;
    // A null `backend` means the engine makes its own; otherwise ownership passes to it here.
    bool started = backend ? Engine::EngineLoop::Init(options, std::move(backend), error)
                           : Engine::EngineLoop::Init(options, error);
    if (!started) return false;
    // The name must be registered before the load below can find its builder.
    Engine::SceneManager::Register("Main_Grid", WordConnect::BuildMainGridScene);
    Engine::SceneManager::LoadSceneNow("Main_Grid");
    return true;
}

}  // namespace

bool StartHub(const std::string& assets, const std::string& dataDir, bool nullBackend, std::string& error) {
    return StartOn(assets, dataDir, nullBackend ? Engine::CreateNullBackend() : nullptr, error);
}

bool StartHubDrawing(const std::string& assets, const std::string& dataDir, std::string& error) {
    return StartOn(assets, dataDir, std::make_unique<DrawingNullBackend>(), error);
}

// Sorts the caller's samples in place, so their order of measurement is lost. With no samples it
// adds no counters.
void ReportPercentiles(benchmark::State& state, std::vector<double>& samples, const std::string& unit) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double quantile) {
        // With 3000 samples p50 reads index 1500 and p99 index 2970, leaving 29 slower ones above;
        // the min keeps a quantile of 1.0 on the last sample.
        return samples[std::min(samples.size() - 1, static_cast<size_t>(quantile * static_cast<double>(samples.size())))];
    };
    state.counters["p50_" + unit] = at(0.50);
    state.counters["p99_" + unit] = at(0.99);
    state.counters["max_" + unit] = samples.back();
}

}  // namespace BenchContent
