#pragma once
// The scene "WordSearch": the controller, the screens, the grid and the word list.
#include <nlohmann/json.hpp>

namespace WordSearch {

void BuildWordSearchScene();
nlohmann::ordered_json WordSearchState();

}  // namespace WordSearch
