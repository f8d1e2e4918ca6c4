#pragma once
// The game's shipped settings (modes, difficulties, categories, filter words) as one JSON file,
// read without throwing.
#include <optional>
#include <string>

#include "wordsearch/core/WordSearchGame.h"

namespace WordSearch {

struct SettingsRead {
    std::optional<WordSearchSettings> settings;
    std::string error;  // what and where, when the file cannot be used
};

SettingsRead ParseSettings(const std::string& jsonText);
std::string SettingsToText(const WordSearchSettings& settings);

}  // namespace WordSearch
