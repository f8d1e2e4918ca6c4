#pragma once
// Shared by the fuzz targets: the save-key dictionary handed to libFuzzer without extra
// command-line flags, the engine, and a data folder of the process's own emptied per input.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"

namespace FuzzSupport {

// From LLVMFuzzerInitialize: adds -dict=<path> unless the command line names one.
inline void AddDictionary(int* argc, char*** argv, const char* path) {
    static std::vector<char*> args;
    static std::string flag = std::string("-dict=") + path;
    args.assign(*argv, *argv + *argc);
    for (char* a : args)
        if (std::string(a).rfind("-dict=", 0) == 0) return;
    if (!std::filesystem::exists(path)) return;
    args.push_back(flag.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

inline std::string DataDir(const std::string& name) {
    return "/tmp/wordgames-fuzz-" + name + "-" + std::to_string(getpid());
}

// A quiet headless engine on the null back end whose data folder is dir; writes skip the flush
// to disk (thousands of inputs a second need no durability). False when it did not start.
inline bool StartEngine(const std::string& dir) {
    Engine::Application::SetPersistentDataPath(dir);
    Engine::SetDurableWrites(false);
    Engine::EngineOptions o;
    o.headless = true;
    std::string err;
    Engine::Log::SetEcho(false);
    return Engine::EngineLoop::Init(o, Engine::CreateNullBackend(), err);
}

// Files kept aside pile up over a run: each input starts from an empty folder.
inline void EmptyFolder(const std::string& dir) {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(entry.path(), ec);
}

}  // namespace FuzzSupport
