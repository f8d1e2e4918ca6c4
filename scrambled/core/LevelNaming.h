#pragma once
// Level scenes carry their number in their name ("CS_Game12"); the high-score keys, the next-level
// loader and the level menu's unlocking all hang on it.
#include <functional>
#include <optional>
#include <string>

namespace ScrambledWordGame {

inline constexpr int kLevelCount = 50;
inline constexpr float kUnlockScore = 100.f;
inline const std::string kLevelScenePrefix = "CS_Game";
inline const std::string kLevelMenuScene = "CS_LevelMenu";
inline const std::string kHubScene = "Main_Grid";

// The first run of decimal digits in a name, as it stands ("" when there is none).
std::string FirstDigitRun(const std::string& name);
// That run read as a number; none without digits or when it does not fit.
std::optional<int> LevelNumberOf(const std::string& sceneName);
std::string LevelSceneName(int level);
std::string HighScoreKey(const std::string& sceneName);
// The level label: "Q : " and the digits of the scene name.
std::string LevelLabel(const std::string& sceneName);

// The highest level the menu opens, from the stored high scores: the highest level N below the
// last whose score reaches the threshold opens every level up to N + 1. 1 when none does.
int HighestOpenLevel(const std::function<float(int level)>& highScoreOf, int levelCount = kLevelCount,
                     float threshold = kUnlockScore);

}  // namespace ScrambledWordGame
