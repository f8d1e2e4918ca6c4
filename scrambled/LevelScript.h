#pragma once
// The level menu's unlocking: levels 2..50 open from the stored high scores when the menu starts.
#include <array>

#include "platform/UI.h"
#include "scrambled/core/LevelNaming.h"

namespace ScrambledWordGame {

class LevelScript : public Engine::Component {
public:
    // Buttons of levels 2..50, found by name ("Button2".."Button50") at start; index = level.
    std::array<Engine::Ref<Engine::Button>, kLevelCount + 1> buttons;
    const int score = static_cast<int>(kUnlockScore);
    int highestOpenLevel = 1;
    void Start() override;
};

}  // namespace ScrambledWordGame
