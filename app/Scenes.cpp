/*
 * Turns each game's GameScenes description into entries in the scene manager and in the script
 * runner's state table, and picks the starting scene. RegisterScenes passes one description per
 * game to RegisterGame; the games behind a WG_HAS_ macro take part only when it is defined.
 * Registration has to come before DefaultScene, whose answer depends on what is registered.
 */
#include "app/Scenes.h"

#ifdef WG_HAS_WORDCONNECT
#include "wordconnect/ui/MainGridScene.h"
#endif
#ifdef WG_HAS_SCRAMBLED
#include "scrambled/ScrambledScenes.h"
#endif
#ifdef WG_HAS_WORDGAME
#include "wordgame/WordGameScene.h"
#endif
#ifdef WG_HAS_WORDSEARCH
#include "wordsearch/WordSearchScene.h"
#endif

namespace App {

nlohmann::ordered_json EngineTestState();

void RegisterGame(const GameScenes& game) {
    for (const auto& scene : game.scenes) {
        Engine::SceneManager::Register(scene.name, scene.build);
        if (game.state) ScriptRunner::RegisterState(scene.name, game.state);
    }
    for (const auto& family : game.families) {
        Engine::SceneManager::RegisterFamily(family.prefix, family.first, family.last, family.build);
        // The state command looks up the exact scene name, so a family needs one entry per number,
        // both ends included: CS_Game with 1 to 50 gives CS_Game1 to CS_Game50.
        if (game.state)
            for (int number = family.first; number <= family.last; ++number)
                ScriptRunner::RegisterState(family.prefix + std::to_string(number), game.state);
    }
}

void RegisterScenes() {
    RegisterGame({.scenes = {{"EngineTest", BuildEngineTestScene}}, .families = {}, .state = EngineTestState});
#ifdef WG_HAS_WORDCONNECT
    RegisterGame({.scenes = {{"Main_Grid", WordConnect::BuildMainGridScene}}, .families = {},
                  .state = WordConnect::MainGridState});
#endif
#ifdef WG_HAS_SCRAMBLED
    RegisterGame({.scenes = {{"CS_LevelMenu", ScrambledWordGame::BuildLevelMenuScene}},
                  .families = {{"CS_Game", 1, 50, ScrambledWordGame::BuildLevelScene}},
                  .state = ScrambledWordGame::ScrambledState});
#endif
#ifdef WG_HAS_WORDGAME
    RegisterGame({.scenes = {{"WordGame", Corvane::WordGame::BuildWordGameScene}}, .families = {},
                  .state = Corvane::WordGame::WordGameState});
#endif
#ifdef WG_HAS_WORDSEARCH
    RegisterGame({.scenes = {{"WordSearch", WordSearch::BuildWordSearchScene}}, .families = {},
                  .state = WordSearch::WordSearchState});
#endif
}

std::string DefaultScene() {
    return Engine::SceneManager::IsRegistered("Main_Grid") ? "Main_Grid" : "EngineTest";
}

}  // namespace App
