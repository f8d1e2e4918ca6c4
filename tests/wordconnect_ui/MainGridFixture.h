/*
 * Runs the real scene for the menu tests and gives them short ways to reach its objects. Each test
 * begins with an empty data folder, and Start points the engine at it, registers the scene, loads
 * it and runs two frames. A restart shuts the engine down and starts it again on the same folder,
 * so progress passes from one run to the next only through the save file. Scene objects do not
 * outlive a restart, so pointers to them must be fetched again afterwards. The lookup helpers
 * report a missing object as a test failure or return a value that cannot be mistaken for a real
 * one.
 */
#pragma once
// The real "Main_Grid" scene on a headless engine with the null back end and a fresh data folder.
#include <gtest/gtest.h>

#include "tests/common/HeadlessEngine.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/Ads.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "shell/MobileAdsManager.h"
#include "shell/SaveManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/core/LevelSaveData.h"
#include "wordconnect/ui/ListItems.h"
#include "wordconnect/ui/MainGridScene.h"
#include "wordconnect/ui/StorePopups.h"
#include "wordconnect/ui/UIController.h"

class MainGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = TestSupport::FreshDataDir();
        Start();
    }
    void TearDown() override { Engine::EngineLoop::Shutdown(); }

    // Starts the engine and loads the scene; the data folder is kept across restarts.
    void Start() {
        // Both paths are set before the engine starts and the scene loads, so that the saved
        // progress and the assets are read from the right folders.
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::Application::SetAssetsPath(WG_ASSETS_DIR);
        TestSupport::StartEngine(11);
        Engine::SceneManager::Register("Main_Grid", WordConnect::BuildMainGridScene);
        Engine::SceneManager::LoadSceneNow("Main_Grid");
        Engine::EngineLoop::Step(2);
    }
    // As closing the app and opening it again: the save manager writes on the way out.
    void Restart() {
        Engine::EngineLoop::Shutdown();
        Start();
    }
    // Replaces the saved progress with records for the levels `completed` picks, then restarts.
    void RestartWithProgress(const std::function<bool(const WordConnect::LevelData&)>& completed) {
        WordConnect::GameController* g = gc();
        // A failed assertion leaves only this helper, not the calling test, which would carry on
        // with the old progress.
        ASSERT_NE(g, nullptr);
        Corvane::Json levels = Corvane::Json::array();
        for (auto& pack : g->PackInfos())
            for (auto& cat : pack.categoryInfos)
                for (auto& level : cat.LevelDatas) {
                    // The callback is asked once per level, in pack, category and level order.
                    // Tests that count calls to pick the first levels depend on this.
                    if (!completed(level)) continue;
                    WordConnect::LevelSaveData record(level);
                    record.completed = true;
                    levels.push_back(Corvane::Json{{"id", level.Id()}, {"data", record.Save()}});
                }
        Corvane::Json section{{"levels", levels}, {"coins", 500}, {"game_points", 0}, {"num_levels_till_ad_shown", 0}};
        // The id is copied out now because the controller goes away with the shutdown.
        std::string saveId = g->SaveId();
        // Shutting down writes the save, so the prepared file has to be written afterwards or it
        // would be overwritten.
        Engine::EngineLoop::Shutdown();
        Corvane::Json file{{saveId, section}};
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // Start loads the file.
        std::ofstream(dataDir + "/save.json") << file.dump();
        Start();
    }

    static WordConnect::GameController* gc() { return WordConnect::GameController::Instance(); }
    static WordConnect::UIController* ui() { return WordConnect::UIController::Instance(); }
    static Corvane::ScreenManager* screens() { return Corvane::ScreenManager::Instance(); }
    static Corvane::PopupManager* popups() { return Corvane::PopupManager::Instance(); }

    // Finds inactive objects too, which tests of hidden buttons rely on. A missing path is a
    // non-fatal failure and gives null, so a caller that dereferences the result directly needs
    // the object to exist.
    static Engine::GameObject* At(const std::string& path) {
        Engine::GameObject* go = Engine::World::FindAnyByPath(path);
        EXPECT_NE(go, nullptr) << "no object at " << path;
        return go;
    }
    static void Press(const std::string& path) {
        Engine::GameObject* go = At(path);
        ASSERT_NE(go, nullptr);
        auto* b = go->GetComponent<Engine::Button>();
        ASSERT_NE(b, nullptr) << path << " has no button";
        // Press() is called in code, so this check stands in for what a player could do: the
        // button must be interactable and the object and all its parents active.
        ASSERT_TRUE(b->IsInteractable() && go->activeInHierarchy()) << path << " cannot be pressed";
        b->Press();
        Engine::EngineLoop::Step(1);
    }
    static float GroupAlpha(Engine::Component* c) {
        auto* g = c ? c->gameObject()->GetComponent<Engine::CanvasGroup>() : nullptr;
        // -1 lies outside the range of an alpha, so a missing object or group cannot pass for a
        // fully faded one.
        return g ? g->alpha : -1.f;
    }
    static float GroupAlpha(Engine::GameObject* go) {
        auto* g = go ? go->GetComponent<Engine::CanvasGroup>() : nullptr;
        return g ? g->alpha : -1.f;
    }
    // Past every 0.35 s fade and the screen transition.
    static void Settle() { Engine::EngineLoop::Step(40); }
    static std::string Text(const std::string& path) {
        Engine::GameObject* go = At(path);
        auto* t = go ? go->GetComponent<Engine::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }

    // Level tile i of the level screen, in list order.
    static WordConnect::LevelItemUI* Tile(size_t i) {
        auto& taken = ui()->levelItemUIPool->Taken();
        // An index past the taken tiles gives null instead of reading beyond the end.
        return i < taken.size() ? taken[i]->GetComponent<WordConnect::LevelItemUI>() : nullptr;
    }
    static std::vector<WordConnect::PackItemUI*> PackItems() {
        std::vector<WordConnect::PackItemUI*> out;
        for (auto& r : ui()->packItemUIPool->Taken()) out.push_back(r->GetComponent<WordConnect::PackItemUI>());
        return out;
    }
    static std::vector<WordConnect::CategoryItemUI*> CategoryRows(WordConnect::PackItemUI* pack) {
        std::vector<WordConnect::CategoryItemUI*> out;
        // Rows come out in child order, which lets tests treat row c as category c. Inactive
        // children and children without a category item are skipped, so they do not shift the
        // count.
        for (auto& ch : pack->categoryListContainer->children())
            if (ch->activeSelf())
                if (auto* c = ch->GetComponent<WordConnect::CategoryItemUI>()) out.push_back(c);
        return out;
    }

    // Chosen once in SetUp and left alone by Start, so that a restart finds the same save.
    std::string dataDir;
};
