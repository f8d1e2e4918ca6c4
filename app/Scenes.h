#pragma once
// The scene registry: every scene the application can load, and its script-mode state.
#include <string>

namespace App {

void RegisterScenes();
// "Main_Grid" when the hub is built in, else the engine's own test scene.
std::string DefaultScene();
void BuildEngineTestScene();

}  // namespace App
