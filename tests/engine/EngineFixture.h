#pragma once
// A headless engine on the null back end with a fresh data folder per test.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::string(WG_TEST_TMP) + "/" + info->test_suite_name() + "." + info->name();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::EngineOptions o;
        o.headless = true;
        o.seed = 7;
        std::string err;
        ASSERT_TRUE(Engine::EngineLoop::Init(o, Engine::CreateNullBackend(), err)) << err;
        Engine::Screen::referenceResolution = {1080, 1920};
        Engine::Screen::safeAreaOverride = {};
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
    }
    void TearDown() override { Engine::EngineLoop::Shutdown(); }

    // Builds objects as a scene load does: components wake once the whole tree exists.
    template <typename F>
    void Build(F f) {
        Engine::World::BeginBuild();
        f();
        Engine::World::EndBuild();
    }

    std::string dataDir;
};
