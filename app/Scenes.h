#pragma once
// The scene registry: every scene the application can load, and its script-mode state.
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "platform/SceneManager.h"

namespace App {

// What one game brings to the registry: its scenes by name, its numbered scene families, and
// the script-mode `state` answer shared by all of them.
struct GameScenes {
    struct Scene {
        std::string name;
        Engine::SceneManager::Builder build;
    };
    struct Family {
        std::string prefix;
        int first = 1, last = 1;
        Engine::SceneManager::NumberedBuilder build;
    };
    std::vector<Scene> scenes;
    std::vector<Family> families;
    StateFn state;
};
void RegisterGame(const GameScenes& game);

void RegisterScenes();
// "Main_Grid" when the hub is built in, else the engine's own test scene.
std::string DefaultScene();
void BuildEngineTestScene();

}  // namespace App
