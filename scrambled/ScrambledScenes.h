#pragma once
// The scrambled-word scenes: the level menu "CS_LevelMenu" and the level scenes "CS_Game1".."CS_Game50",
// each built from its level's content, and the script mode's `state` of both.
#include <string>

#include <nlohmann/json.hpp>

#include "scrambled/core/LevelContent.h"

namespace ScrambledWordGame {

// Path of the catalogue below the assets folder.
inline const std::string kCatalogueFile = "scrambled/levels.json";

void BuildLevelMenuScene();
void BuildLevelScene(int level);
// A level scene from the given content (none: a scene without words).
void BuildLevelSceneFrom(int level, const LevelContent* content);
nlohmann::ordered_json ScrambledState();

// The catalogue as the scenes read it; problems are logged.
LevelCatalogue LoadCatalogue();

}  // namespace ScrambledWordGame
