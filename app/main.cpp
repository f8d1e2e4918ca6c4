// wordgames: the application. With no arguments it opens the window on the hub.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/Scenes.h"
#include "app/ScriptRunner.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"

namespace {

const char* kUsage =
    "Usage: wordgames [options]\n"
    "  --headless        run without a window (fixed 1/60 s frames)\n"
    "  --script FILE     run script commands from FILE, or - for standard input\n"
    "  --data-dir DIR    folder for save files (default: a per-user folder)\n"
    "  --assets DIR      folder of the shipped content\n"
    "  --seed N          seed the random source\n"
    "  --scene NAME      start on this scene\n"
    "  --size WxH        window or surface size in pixels (default 540x960)\n"
    "  --help            show this text\n";

// Splits at the first 'x', so "540x960" gives 540 and 960. The outputs may already be changed when
// it returns false, so callers must not use them then.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (const std::exception&) {
        return false;
    }
    // Both limits are allowed: 64 and 8192 pass, 63 and 8193 do not.
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::EngineOptions options;
    std::string script, scene, dataDir, assets = WG_ASSETS_DIR;
    // The assets folder is chosen in rising order of weight: the built-in default, a non-empty
    // WORDGAMES_ASSETS, then --assets in the loop below.
    if (const char* env = std::getenv("WORDGAMES_ASSETS"); env && *env) assets = env;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the word after the option and moves i past it, so the loop does not read the value
        // as an option. It captures a and i by reference, and ends the program if no word is left.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "wordgames: " << a << " needs " << what << "\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--headless") options.headless = true;
        else if (a == "--script") script = value("a file or -");
        else if (a == "--data-dir") dataDir = value("a folder");
        else if (a == "--assets") assets = value("a folder");
        else if (a == "--scene") scene = value("a scene name");
        else if (a == "--seed") {
            std::string v = value("a number");
            try {
                options.seed = static_cast<uint32_t>(std::stoul(v));
            } catch (const std::exception&) {
                std::cerr << "wordgames: --seed needs a number, not " << v << "\n";
                return 2;
            }
        } else if (a == "--size") {
            if (!ParseSize(value("WxH"), options.width, options.height)) {
                std::cerr << "wordgames: --size needs WIDTHxHEIGHT, e.g. 540x960\n";
                return 2;
            }
        } else {
            std::cerr << "wordgames: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    // Without a window there is nothing to play in, so commands are read from standard input
    // unless a script is named.
    if (options.headless && script.empty()) script = "-";

    if (!options.headless) {
        const char* d = std::getenv("DISPLAY");
        const char* w = std::getenv("WAYLAND_DISPLAY");
        // One of the two variables is enough, for X11 or Wayland, and an empty one counts as
        // unset. Testing here lets the message suggest --headless before any engine setup.
        if ((!d || !*d) && (!w || !*w)) {
            std::cerr << "wordgames: no display found (DISPLAY is not set). "
                         "Run with --headless to play without a window, e.g. wordgames --headless --script FILE\n";
            return 2;
        }
    }

    // Both folders are set before Init and the first scene load, so whatever reads them from there
    // on gets the chosen ones.
    Engine::Application::SetAssetsPath(assets);
    if (!dataDir.empty()) Engine::Application::SetPersistentDataPath(dataDir);
    if (!script.empty()) Engine::Log::SetEcho(false);  // the log is read with the logs command

    Engine::Application::StopOnSignals();
    std::string error;
    if (!Engine::EngineLoop::Init(options, error)) {
        std::cerr << "wordgames: " << error << "\n";
        if (!options.headless) std::cerr << "wordgames: run with --headless to play without a window\n";
        return 2;
    }
    // Must come before the next lines: DefaultScene and IsRegistered both consult the registry
    // this fills.
    App::RegisterScenes();
    std::string first = scene.empty() ? App::DefaultScene() : scene;
    if (!Engine::SceneManager::IsRegistered(first)) {
        std::cerr << "wordgames: unknown scene " << first << "\n";
        // From here on the engine is running, so each early return shuts it down first; the
        // returns above, up to a failed Init, do not.
        Engine::EngineLoop::Shutdown();
        return 2;
    }
    // Loads at once, unlike the load command, which needs frames for the change to land. The frame
    // after it lets the scene run once before the first script command.
    Engine::SceneManager::LoadSceneNow(first);
    Engine::EngineLoop::Frame();

    // The exit status is 0 for success, 1 when a script command failed, and 2 for a bad option or
    // a failed start.
    int status = 0;
    if (!script.empty()) {
        App::ScriptRunner runner(std::cout);
        if (script == "-") status = runner.Run(std::cin);
        else {
            std::ifstream in(script);
            if (!in) {
                std::cerr << "wordgames: cannot read script " << script << "\n";
                Engine::EngineLoop::Shutdown();
                return 2;
            }
            status = runner.Run(in);
        }
    } else {
        Engine::EngineLoop::RunWindow();
    }
    Engine::EngineLoop::Shutdown();
    return status;
}
