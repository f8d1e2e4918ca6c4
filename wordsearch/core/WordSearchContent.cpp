/*
 * Reads the game settings from JSON text into a WordSearchSettings and writes them back out as
 * JSON. Reading works top down: the root values first, then the modes, difficulties and
 * categories, with a shared ok flag and error text that end the work at the first problem. The
 * result carries either the settings or a message, so a half-read configuration does not reach the
 * caller. Both directions use the same key strings, so a key renamed in one must be renamed in the
 * other, or the value silently falls back to its default on the next read.
 */
#include "wordsearch/core/WordSearchContent.h"

#include <nlohmann/json.hpp>

namespace WordSearch {

namespace {

using Json = nlohmann::json;

// Copies one value into `out` and returns false only when the key is present but cannot be
// converted. Callers chain the calls with &&, so the first failure skips the rest and its message
// is not overwritten. The object must have been checked beforehand: find on any other JSON type
// reports the key as missing, which would pass here as success.
template <typename T>
bool Field(const Json& object, const char* key, T& out, std::string& error, const std::string& where) {
    auto found = object.find(key);
    if (found == object.end()) return true;  // missing keeps the default
    try {
        // A key holding null is not a missing key: for a string, number or bool the conversion
        // throws and the read fails.
        out = found->get<T>();
        return true;
    } catch (const Json::exception&) {
        error = where + ": \"" + key + "\" has the wrong type";
        return false;
    }
}

}  // namespace

// Unknown keys are ignored and missing ones are accepted, so "{}" parses to the default settings.
SettingsRead ParseSettings(const std::string& jsonText) {
    // The false turns off exceptions, so malformed text comes back as a discarded value, which the
    // next check catches.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return {std::nullopt, "the settings are not a JSON object"};
    WordSearchSettings settings;
    std::string error;
    bool ok = Field(root, "randomCharacters", settings.randomCharacters, error, "settings") &&
              Field(root, "numLevelStartBeforeAdShown", settings.numLevelStartBeforeAdShown, error, "settings") &&
              Field(root, "filterWords", settings.filterWords, error, "settings");
    // Returns null both for an absent list, which is fine, and for a value of another type, which
    // also clears `ok`. The pointer refers into `root` and is valid only while that lives.
    auto list = [&](const char* key) -> const Json* {
        auto found = root.find(key);
        if (found == root.end()) return nullptr;
        if (!found->is_array()) {
            error = std::string("settings: \"") + key + "\" is not a list";
            ok = false;
            return nullptr;
        }
        return &*found;
    };
    if (const Json* modes = ok ? list("modeInfos") : nullptr) {
        for (std::size_t i = 0; ok && i < modes->size(); ++i) {
            const Json& item = (*modes)[i];
            // Entries are counted from 0 in messages, so a bad name in the second mode is reported
            // as: mode 1: "modeName" has the wrong type.
            const std::string where = "mode " + std::to_string(i);
            if (!item.is_object()) return {std::nullopt, where + " is not an object"};
            ModeInfo mode;
            // Read as a plain int so the range can be checked before the cast to the enum. A
            // missing key gives the order numbered 0.
            int sortType = 0;
            ok = Field(item, "modeName", mode.modeName, error, where) && Field(item, "sortType", sortType, error, where) &&
                 Field(item, "isTimed", mode.isTimed, error, where) &&
                 Field(item, "isSequential", mode.isSequential, error, where);
            if (ok && (sortType < 0 || sortType > 2)) error = where + ": \"sortType\" names no order", ok = false;
            mode.sortType = static_cast<ModeInfo::SortType>(sortType);
            settings.modeInfos.push_back(mode);
        }
    }
    if (const Json* difficulties = ok ? list("difficultyInfos") : nullptr) {
        for (std::size_t i = 0; ok && i < difficulties->size(); ++i) {
            const Json& item = (*difficulties)[i];
            const std::string where = "difficulty " + std::to_string(i);
            if (!item.is_object()) return {std::nullopt, where + " is not an object"};
            DifficultyInfo difficulty;
            ok = Field(item, "difficultyName", difficulty.difficultyName, error, where) &&
                 Field(item, "boardRowSize", difficulty.boardRowSize, error, where) &&
                 Field(item, "boardColumnSize", difficulty.boardColumnSize, error, where) &&
                 Field(item, "maxWords", difficulty.maxWords, error, where) &&
                 Field(item, "maxWordLength", difficulty.maxWordLength, error, where) &&
                 Field(item, "timedModeStartTime", difficulty.timedModeStartTime, error, where) &&
                 Field(item, "timedModeFoundBouns", difficulty.timedModeFoundBouns, error, where);
            settings.difficultyInfos.push_back(difficulty);
        }
    }
    if (const Json* categories = ok ? list("categoryInfos") : nullptr) {
        for (std::size_t i = 0; ok && i < categories->size(); ++i) {
            const Json& item = (*categories)[i];
            const std::string where = "category " + std::to_string(i);
            if (!item.is_object()) return {std::nullopt, where + " is not an object"};
            CategoryInfo category;
            ok = Field(item, "categoryName", category.categoryName, error, where) &&
                 Field(item, "categoryIcon", category.categoryIcon, error, where) &&
                 Field(item, "wordsFile", category.wordsFile, error, where);
            settings.categoryInfos.push_back(category);
        }
    }
    // An entry that failed has already been appended to its list, so the whole settings object is
    // dropped here.
    if (!ok) return {std::nullopt, error};
    return {std::move(settings), ""};
}

std::string SettingsToText(const WordSearchSettings& settings) {
    // The ordered variant keeps keys as inserted, where plain json would sort them by name.
    nlohmann::ordered_json root;
    root["randomCharacters"] = settings.randomCharacters;
    root["numLevelStartBeforeAdShown"] = settings.numLevelStartBeforeAdShown;
    // Starting from an explicit array makes an empty list print as [], whereas a default value
    // would print as null, which ParseSettings refuses as not a list.
    auto modes = nlohmann::ordered_json::array();
    for (const auto& mode : settings.modeInfos)
        modes.push_back({{"modeName", mode.modeName},
                         {"sortType", static_cast<int>(mode.sortType)},
                         {"isTimed", mode.isTimed},
                         {"isSequential", mode.isSequential}});
    root["modeInfos"] = modes;
    auto difficulties = nlohmann::ordered_json::array();
    for (const auto& difficulty : settings.difficultyInfos)
        difficulties.push_back({{"difficultyName", difficulty.difficultyName},
                                {"boardRowSize", difficulty.boardRowSize},
                                {"boardColumnSize", difficulty.boardColumnSize},
                                {"maxWords", difficulty.maxWords},
                                {"maxWordLength", difficulty.maxWordLength},
                                {"timedModeStartTime", difficulty.timedModeStartTime},
                                {"timedModeFoundBouns", difficulty.timedModeFoundBouns}});
    root["difficultyInfos"] = difficulties;
    auto categories = nlohmann::ordered_json::array();
    for (const auto& category : settings.categoryInfos)
        categories.push_back({{"categoryName", category.categoryName},
                              {"categoryIcon", category.categoryIcon},
                              {"wordsFile", category.wordsFile}});
    root["categoryInfos"] = categories;
    root["filterWords"] = settings.filterWords;
    // Indents by two spaces; dump throws if a string is not valid UTF-8.
    return root.dump(2) + "\n";
}

}  // namespace WordSearch
