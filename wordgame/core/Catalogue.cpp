/*
 * Turns the catalogue's JSON text into GameSettings and back. ReadCatalogue starts from the
 * defaults in GameSettings, overlays the values that fit and adds a message for each count,
 * category or daily puzzle it rejects, while a missing or mistyped text passes without one. A
 * category is taken or skipped whole, and the daily list is cut at its first bad entry.
 * WriteCatalogue emits the same keys, so its text can be read back.
 */
#include "wordgame/core/Catalogue.h"

#include <nlohmann/json.hpp>

#include "wordgame/core/WordBoard.h"

namespace Corvane::WordGame {

using Json = nlohmann::ordered_json;

namespace {

// A missing key and a value that is not a string both give an empty text, so callers test only for
// empty.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Words are appended as they are checked, so after a false return the level may hold the words
// before the bad one and must be dropped.
bool ReadLevel(const Json& value, LevelInfo& level) {
    if (!value.is_array() || value.empty()) return false;
    for (const Json& word : value) {
        if (!word.is_string() || word.get_ref<const std::string&>().empty()) return false;
        level.words.push_back(word.get<std::string>());
    }
    return true;
}

Json LevelJson(const LevelInfo& level) { return Json(level.words); }

// The array under key, or an empty one when it is missing or something else.
Json ArrayAt(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : Json::array();
}

}  // namespace

CatalogueReadResult ReadCatalogue(const std::string& text) {
    CatalogueReadResult result;
    GameSettings& settings = result.settings;
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        result.problems.push_back("the catalogue is not a JSON object");
        return result;
    }
    // A missing key keeps the default without a message; a present one must be an integer from 0
    // to 1000000, which also makes the narrowing to int lossless. For example -1 or 2.5 is
    // reported and the default of 3 stays.
    auto count = [&](const char* key, int& out) {
        auto it = root.find(key);
        if (it == root.end()) return;
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 1000000)
            out = it->get<int>();
        else
            result.problems.push_back(std::string("\"") + key + "\" is not a count; keeping " + std::to_string(out));
    };
    count("adLevelCompleteAmount", settings.adLevelCompleteAmount);
    count("startingHints", settings.startingHints);
    if (std::string icon = Text(root, "dailyPuzzleIcon"); !icon.empty()) settings.dailyPuzzleIcon = icon;
    if (std::string name = Text(root, "dailyPuzzleDisplayName"); !name.empty()) settings.dailyPuzzleDisplayName = name;

    // ArrayAt returns a copy; holding it in a local keeps the references to its entries valid
    // throughout the loop.
    const Json categories = ArrayAt(root, "categories");
    for (size_t c = 0; c < categories.size(); ++c) {
        const Json& entry = categories[c];
        CategoryInfo category;
        // An entry that is not an object leaves the name empty and is reported by the name check
        // below.
        if (entry.is_object()) {
            category.name = Text(entry, "name");
            category.displayName = Text(entry, "displayName");
            category.description = Text(entry, "description");
            category.icon = Text(entry, "icon");
            category.color = Text(entry, "color");
        }
        const std::string where = "category " + std::to_string(c) + " (\"" + category.name + "\")";
        // The name becomes part of file names through the board ids.
        if (category.name.empty() || !IsPlainBoardId(FormatBoardId(category.name, 0)) || category.name == "DailyPuzzle") {
            result.problems.push_back(where + " has no usable name; skipped");
            continue;
        }
        // Only categories already accepted are compared, so a name whose first entry was skipped
        // can still be used by a later one.
        bool repeated = false;
        for (const CategoryInfo& other : settings.categoryInfos) repeated |= other.name == category.name;
        if (repeated) {
            result.problems.push_back(where + " repeats a category name; skipped");
            continue;
        }
        if (category.displayName.empty()) category.displayName = category.name;
        const Json levels = entry.is_object() ? ArrayAt(entry, "levels") : Json::array();
        bool levelsFit = true;
        // One bad level rejects the whole category because levels are numbered by position:
        // dropping level 1 of three would turn level 2 into level 1, with another board id.
        for (size_t l = 0; levelsFit && l < levels.size(); ++l) {
            LevelInfo level;
            levelsFit = ReadLevel(levels[l], level);
            if (!levelsFit) result.problems.push_back(where + " level " + std::to_string(l) + " has no list of words; category skipped");
            category.levelInfos.push_back(std::move(level));
        }
        // An empty list gets its own message only when no bad level has been reported already.
        if (!levelsFit || category.levelInfos.empty()) {
            if (levelsFit) result.problems.push_back(where + " has no levels; skipped");
            continue;
        }
        settings.categoryInfos.push_back(std::move(category));
    }
    const Json daily = ArrayAt(root, "dailyPuzzles");
    for (size_t d = 0; d < daily.size(); ++d) {
        LevelInfo level;
        if (!ReadLevel(daily[d], level)) {
            // Daily puzzles are numbered by position, so a bad one cannot just be left out.
            result.problems.push_back("daily puzzle " + std::to_string(d) + " has no list of words; it and later ones skipped");
            break;
        }
        settings.dailyPuzzles.push_back(std::move(level));
    }
    return result;
}

// The ordered JSON type writes keys in the order they are assigned here. dump throws on a string
// that is not valid UTF-8, so settings built in code must hold valid text.
std::string WriteCatalogue(const GameSettings& settings) {
    Json root = Json::object();
    root["adLevelCompleteAmount"] = settings.adLevelCompleteAmount;
    root["startingHints"] = settings.startingHints;
    root["dailyPuzzleIcon"] = settings.dailyPuzzleIcon;
    root["dailyPuzzleDisplayName"] = settings.dailyPuzzleDisplayName;
    Json categories = Json::array();
    for (const CategoryInfo& category : settings.categoryInfos) {
        Json entry = Json::object();
        entry["name"] = category.name;
        entry["displayName"] = category.displayName;
        entry["description"] = category.description;
        entry["icon"] = category.icon;
        entry["color"] = category.color;
        Json levels = Json::array();
        for (const LevelInfo& level : category.levelInfos) levels.push_back(LevelJson(level));
        entry["levels"] = std::move(levels);
        categories.push_back(std::move(entry));
    }
    root["categories"] = std::move(categories);
    Json daily = Json::array();
    for (const LevelInfo& level : settings.dailyPuzzles) daily.push_back(LevelJson(level));
    root["dailyPuzzles"] = std::move(daily);
    return root.dump(1) + "\n";
}

}  // namespace Corvane::WordGame
