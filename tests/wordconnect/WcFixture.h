/*
 * Runs word-connect tests against the real controller, boards and popups on a headless engine.
 * SetUp gives a test its own data folder and a started engine, then BuildScene assembles the
 * object tree, hands the catalogue to the controller, runs frames and fills the shared pointers.
 * The helpers drive that scene through pointer events or frame steps and read results from the
 * controller's active level. BuildScene therefore has to come first, and the level helpers also
 * need a level started through gc->StartLevel. TearDown shuts the engine down again.
 */
#pragma once
#include "tests/common/HeadlessEngine.h"
// Headless engine on the null back end, a data folder per test, and a small catalogue built in
// the test, played through the real controller, widgets and popups.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "shell/SaveManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/GameSceneParts.h"
#include "wordconnect/LetterWheel.h"
#include "wordconnect/LevelCompletePopup.h"
#include "wordconnect/WordBoard.h"
#include "tests/wordconnect_core/LevelBuilders.h"

namespace wctest {

using namespace WordConnect;
using namespace wcbuild;
using Engine::GameObject;

class WcTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = TestSupport::FreshDataDir();
        TestSupport::StartEngine(7);
        // The sound history is reached through a static call and not held by the fixture, so
        // emptying it keeps PlayedSound from matching sounds of an earlier test.
        Engine::Audio::History().clear();
    }
    void TearDown() override { Engine::EngineLoop::Shutdown(); }

    // The scene as the Main_Grid builder makes it, reduced to the word-connect parts.
    void BuildScene(std::vector<PackInfo> packs = DefaultPacks(), std::string wordFile = kWordFile,
                    std::function<void(GameController&)> configure = {}) {
        Engine::World::BeginBuild();
        saveManager = GameObject::Create("SaveManager")->AddComponent<Corvane::SaveManager>();
        auto* sound = GameObject::Create("SoundManager")->AddComponent<Corvane::SoundManager>();
        sound->soundInfos = Corvane::SoundManager::DefaultSounds();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        screens = canvas->AddComponent<Corvane::ScreenManager>();
        GameObject* mainScreen = GameObject::Create("MainScreen", canvas);
        mainScreen->rect.Stretch();
        mainScreen->AddComponent<Corvane::UIScreen>("main");
        gameScreen = GameObject::Create("GameScreen", canvas);
        gameScreen->rect.Stretch();
        gameScreen->AddComponent<Corvane::UIScreen>("game");
        BuildGameScreen(gameScreen);
        GameObject* bar = GameObject::Create("TopBar", canvas);
        bar->rect.SetAnchors({0, 1}, {1, 1});
        bar->rect.sizeDelta = {0, 150};
        bar->rect.pivot = {0.5f, 1};
        BuildCoinDisplay(bar);
        popups = GameObject::Create("Popups");
        popups->AddComponent<Engine::Canvas>(100);
        popupManager = popups->AddComponent<Corvane::PopupManager>();
        BuildCorePopups(popups);
        GameObject* gcGo = GameObject::Create("GameController");
        gc = gcGo->AddComponent<GameController>();
        gc->packInfos = std::move(packs);
        gc->wordFile = std::move(wordFile);
        // Each call is counted whatever the answer, and adAvailable is read at the time of the
        // call, so a test can still change it after BuildScene.
        gc->showInterstitialAd = [this] {
            ++adRequests;
            return adAvailable;
        };
        // Runs last before EndBuild, so it can override the packs, the word file or the advert
        // hook set above. The test for an empty function is needed because calling one throws.
        if (configure) configure(*gc);
        Engine::World::EndBuild();
        Engine::EngineLoop::Frame();
        screens->Show("game");
        Engine::EngineLoop::Step(25);
        // These are plain copies of the controller's references: a test that later sets
        // gc->wordBoardGrid to null leaves grid pointing at the old board.
        wheel = gc->letterWheel.get();
        grid = gc->wordBoardGrid.get();
        list = gc->wordBoardList.get();
        selected = gc->selectedLetters.get();
        coins = CoinController::Instance();
        levelComplete = popups->Find("LevelCompletePopup")->GetComponent<LevelCompletePopup>();
    }

    void Frames(int n) { Engine::EngineLoop::Step(n); }
    void Seconds(float s) {
        // Assumes 60 frames per second. The added 0.5 rounds to the nearest frame because the cast
        // truncates: 1.2 s gives 72.
        int n = static_cast<int>(s * 60.f + 0.5f);
        Engine::EngineLoop::Step(n);
    }

    // Needs an active level. The reference is to the controller's own record, so a write such as
    // completed = true affects the next level start.
    LevelSaveData& Record() { return *gc->CurrentActiveLevel->levelSaveData; }
    const LevelData& Level() { return *gc->CurrentActiveLevel->levelData; }
    const WordData& Word(const std::string& w) { return *gc->CurrentActiveLevel->levelData->GetLevelWordData(w); }
    std::vector<std::string> Sounds() { return Engine::Audio::History(); }
    bool PlayedSound(const std::string& id) {
        for (auto& s : Engine::Audio::History())
            if (s == id) return true;
        return false;
    }
    std::string Grid() { return GridText(Record().characterGrid); }
    std::string OpenPopup() { return popupManager->TopmostId(); }

    // Presses on the centre of the first object, moves through the others and releases on the last.
    void Drag(const std::vector<GameObject*>& path) {
        // Positions come from WorldCenter, so the layout is brought up to date before the first
        // one is read.
        Engine::UILayout::Rebuild();
        auto center = [](GameObject* g) { return g->WorldCenter(); };
        Engine::EventSystem::PointerDown(-1, center(path.front()));
        for (size_t i = 1; i < path.size(); ++i) {
            Engine::Vec2 a = center(path[i - 1]), b = center(path[i]);
            // Quarter steps from a to b, the last exactly on b; a path of three objects gives
            // eight moves.
            for (int k = 1; k <= 4; ++k) Engine::EventSystem::PointerMove(-1, Engine::Vec2::Lerp(a, b, k / 4.f));
        }
        Engine::EventSystem::PointerUp(-1, center(path.back()));
    }
    GameObject* LetterObject(char letter, int nth = 0) {
        const std::string& letters = Level().Letters();
        // nth counts from 0 and drops only on a match, since && skips it otherwise. For letters
        // "adda", 'd' with nth 1 passes index 1 and returns Letter2.
        for (size_t i = 0; i < letters.size(); ++i)
            if (letters[i] == letter && nth-- == 0) return gameScreen->Find("LetterWheel/Letter" + std::to_string(i));
        return nullptr;
    }
    void Tap(GameObject* go) {
        Engine::UILayout::Rebuild();
        Engine::EventSystem::PointerDown(-1, go->WorldCenter());
        Engine::EventSystem::PointerUp(-1, go->WorldCenter());
    }

    std::string dataDir;
    Corvane::SaveManager* saveManager = nullptr;
    Corvane::ScreenManager* screens = nullptr;
    Corvane::PopupManager* popupManager = nullptr;
    GameObject* canvas = nullptr;
    GameObject* gameScreen = nullptr;
    GameObject* popups = nullptr;
    GameController* gc = nullptr;
    LetterWheel* wheel = nullptr;
    WordBoardGrid* grid = nullptr;
    WordBoardList* list = nullptr;
    SelectedLetters* selected = nullptr;
    CoinController* coins = nullptr;
    LevelCompletePopup* levelComplete = nullptr;
    int adRequests = 0;
    bool adAvailable = true;
};

}  // namespace wctest
