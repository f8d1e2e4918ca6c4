#pragma once
// The "Main_Grid" scene: the word-connect game with its menus, which is also the hub of the app.
#include <nlohmann/json.hpp>

namespace WordConnect {

// Builds the whole scene under one Canvas root; register it as "Main_Grid".
void BuildMainGridScene();

// The game state plus "screen" (current screen id) and "popup" (topmost open popup id or "").
nlohmann::ordered_json MainGridState();

}  // namespace WordConnect
