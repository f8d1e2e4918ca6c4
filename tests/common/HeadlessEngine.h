#pragma once
// Shared set-up of the test suites: a fresh data folder per test, and a quiet headless engine
// on the null back end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Application.h"
#include "platform/Engine.h"

namespace TestSupport {

// WG_TEST_TMP/<suite>.<test>, emptied; also made the engine's data folder.
inline std::string FreshDataDir() {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = (fs::path(WG_TEST_TMP) / (std::string(info->test_suite_name()).append(".").append(info->name()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    Engine::Application::SetPersistentDataPath(dir);
    return dir;
}

inline void StartEngine(uint32_t seed) {
    Engine::EngineOptions o;
    o.headless = true;
    o.seed = seed;
    std::string err;
    ASSERT_TRUE(Engine::EngineLoop::Init(o, Engine::CreateNullBackend(), err)) << err;
    Engine::Screen::referenceResolution = {1080, 1920};
    Engine::Screen::safeAreaOverride = {};
    Engine::Log::SetEcho(false);
    Engine::Log::Clear();
}

}  // namespace TestSupport
