/*
 * Converts between level numbers and scene names, and works out from stored scores how far the
 * menu is open. LevelNumberOf and LevelLabel both build on FirstDigitRun, so they look at the same
 * digits.
 */
#include "scrambled/core/LevelNaming.h"

#include <cctype>
#include <charconv>

namespace ScrambledWordGame {

std::string FirstDigitRun(const std::string& name) {
    size_t begin = 0;
    while (begin < name.size() && !std::isdigit(static_cast<unsigned char>(name[begin]))) ++begin;
    size_t end = begin;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
    return name.substr(begin, end - begin);
}

// "CS_Game12" gives 12. Leading zeros vanish here but stay in LevelLabel.
std::optional<int> LevelNumberOf(const std::string& sceneName) {
    std::string digits = FirstDigitRun(sceneName);
    if (digits.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string LevelSceneName(int level) { return kLevelScenePrefix + std::to_string(level); }

std::string HighScoreKey(const std::string& sceneName) { return sceneName + "HighScore"; }

std::string LevelLabel(const std::string& sceneName) { return "Q : " + FirstDigitRun(sceneName); }

// Scans down from levelCount - 1, so the last level's own score is never asked for. If only levels
// 3 and 7 reach the threshold, the result is 8.
int HighestOpenLevel(const std::function<float(int level)>& highScoreOf, int levelCount, float threshold) {
    for (int level = levelCount - 1; level >= 1; --level)
        if (highScoreOf(level) >= threshold) return level + 1;
    return 1;
}

}  // namespace ScrambledWordGame
