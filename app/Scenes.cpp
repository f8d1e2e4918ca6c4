#include "app/Scenes.h"

#include "app/ScriptRunner.h"
#include "platform/SceneManager.h"

#ifdef WG_HAS_WORDCONNECT
#include "wordconnect/ui/MainGridScene.h"
#endif

namespace App {

nlohmann::ordered_json EngineTestState();

void RegisterScenes() {
    Engine::SceneManager::Register("EngineTest", BuildEngineTestScene);
    ScriptRunner::RegisterState("EngineTest", EngineTestState);
#ifdef WG_HAS_WORDCONNECT
    Engine::SceneManager::Register("Main_Grid", WordConnect::BuildMainGridScene);
    ScriptRunner::RegisterState("Main_Grid", WordConnect::MainGridState);
#endif
}

std::string DefaultScene() {
    return Engine::SceneManager::IsRegistered("Main_Grid") ? "Main_Grid" : "EngineTest";
}

}  // namespace App
