#pragma once
// The scene "WordGame": its objects, and its answer to the script mode's `state`.
#include <nlohmann/json.hpp>

namespace Corvane::WordGame {

void BuildWordGameScene();
nlohmann::ordered_json WordGameState();

}  // namespace Corvane::WordGame
