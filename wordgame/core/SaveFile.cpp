#include "wordgame/core/SaveFile.h"

#include <limits>

namespace Corvane::WordGame {

namespace {

struct Reader {
    const Json& root;
    std::vector<std::string>& problems;

    const Json* Find(const char* key) const {
        auto it = root.find(key);
        return it == root.end() ? nullptr : &*it;
    }
    // A missing key reads as 0; a value that is no 32-bit integer or is below `minimum` does not fit.
    int Int(const char* key, int minimum, int misfit) const {
        const Json* value = Find(key);
        if (!value) return 0;
        if (value->is_number_integer() && value->get<int64_t>() >= minimum &&
            value->get<int64_t>() <= std::numeric_limits<int>::max())
            return static_cast<int>(value->get<int64_t>());
        problems.push_back(std::string("\"") + key + "\" is not an integer of at least " + std::to_string(minimum));
        return misfit;
    }
    std::string String(const char* key) const {
        const Json* value = Find(key);
        if (!value) return {};
        if (value->is_string()) return value->get<std::string>();
        problems.push_back(std::string("\"") + key + "\" is not a string");
        return {};
    }
};

}  // namespace

SaveReadResult ReadSaveText(const std::string& text, const NewPlayerValues& newPlayer) {
    SaveReadResult result;
    result.data.currentHints = newPlayer.startingHints;
    result.data.levelsToCompleteBeforeAd = newPlayer.adLevelCompleteAmount;
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        result.problems.push_back("it is not a JSON object");
        return result;
    }
    result.readable = true;
    Reader read{root, result.problems};
    SaveData& data = result.data;
    data.currentHints = read.Int("currentHints", 0, newPlayer.startingHints);
    data.activeCategory = read.String("activeCategory");
    data.activeLevelIndex = read.Int("activeLevelIndex", -1, 0);
    data.activeDailyPuzzleIndex = read.Int("ActiveDailyPuzzleIndex", -1, -1);
    data.levelsToCompleteBeforeAd = read.Int("LevelsToCompleteBeforeAd", std::numeric_limits<int>::min(),
                                             newPlayer.adLevelCompleteAmount);
    if (const Json* date = read.Find("NextDailyPuzzleAt")) {
        std::optional<LocalDate> parsed = date->is_string() ? ParseDate(date->get<std::string>()) : std::nullopt;
        if (parsed) data.nextDailyPuzzleAt = *parsed;
        else result.problems.push_back("\"NextDailyPuzzleAt\" is not a date of the form yyyyMMdd");
    }
    if (const Json* states = read.Find("savedBoardStates")) {
        if (!states->is_array()) {
            result.problems.push_back("\"savedBoardStates\" is not an array");
        } else {
            for (size_t i = 0; i < states->size(); ++i) {
                std::string why;
                std::optional<BoardState> state = BoardStateFromJson((*states)[i], why);
                if (!state) {
                    result.problems.push_back("board state " + std::to_string(i) + " does not fit: " + why);
                } else if (data.savedBoardStates.count(state->wordBoardId)) {
                    result.problems.push_back("board state " + std::to_string(i) + " repeats the board id \"" +
                                              state->wordBoardId + "\"");
                } else {
                    data.savedBoardStates.emplace(state->wordBoardId, std::move(*state));
                }
            }
        }
    }
    if (const Json* completed = read.Find("completedLevels")) {
        if (!completed->is_array()) {
            result.problems.push_back("\"completedLevels\" is not an array");
        } else {
            for (size_t i = 0; i < completed->size(); ++i) {
                const Json& id = (*completed)[i];
                if (id.is_string() && IsPlainBoardId(id.get<std::string>())) data.completedLevels.insert(id.get<std::string>());
                else result.problems.push_back("completed level " + std::to_string(i) + " is not a plain board id");
            }
        }
    }
    return result;
}

std::string WriteSaveText(const SaveData& data) {
    Json root = Json::object();
    root["currentHints"] = data.currentHints;
    root["activeCategory"] = data.activeCategory;
    root["activeLevelIndex"] = data.activeLevelIndex;
    root["ActiveDailyPuzzleIndex"] = data.activeDailyPuzzleIndex;
    root["NextDailyPuzzleAt"] = FormatDate(data.nextDailyPuzzleAt);
    root["LevelsToCompleteBeforeAd"] = data.levelsToCompleteBeforeAd;
    Json states = Json::array();
    for (const auto& [id, state] : data.savedBoardStates) states.push_back(BoardStateToJson(state));
    root["savedBoardStates"] = std::move(states);
    Json completed = Json::array();
    for (const std::string& id : data.completedLevels) completed.push_back(id);
    root["completedLevels"] = std::move(completed);
    return root.dump();
}

}  // namespace Corvane::WordGame
