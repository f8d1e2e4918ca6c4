#pragma once
// A headless engine on the null back end with a fresh data folder per test.
#include <gtest/gtest.h>

#include "tests/common/HeadlessEngine.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = TestSupport::FreshDataDir();
        TestSupport::StartEngine(7);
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
