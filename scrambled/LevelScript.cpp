/*
 * Looks up the menu's level buttons by name, works out from the stored high scores how far play
 * has got, and makes the buttons up to that level pressable.
 */
#include "scrambled/LevelScript.h"

#include "platform/Application.h"
#include "platform/Find.h"

namespace ScrambledWordGame {

using namespace Engine;

void LevelScript::Start() {
    for (int level = 2; level <= kLevelCount; ++level) {
        GameObject* go = FindActiveByName("Button" + std::to_string(level));
        buttons[static_cast<size_t>(level)] = go ? go->GetComponent<Button>() : nullptr;
    }
    highestOpenLevel = HighestOpenLevel(
        [](int level) { return PlayerPrefs::GetFloat(HighScoreKey(LevelSceneName(level)), 0); }, kLevelCount,
        static_cast<float>(score));
    // Later buttons keep the state the scene gave them.
    for (int level = 2; level <= highestOpenLevel; ++level)
        if (auto& button = buttons[static_cast<size_t>(level)]) button->interactable = true;
}

}  // namespace ScrambledWordGame
