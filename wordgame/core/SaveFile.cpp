/*
 * Turns save text into SaveData and back. Reading parses the JSON without exceptions, then takes
 * one key after another through Reader, and each misfit adds a line to the result's problems while
 * the rest goes on. Writing builds the JSON by hand in a fixed key order and can reuse board-state
 * texts from a cache that the caller keeps between saves. A text found in that cache is written as
 * it stands, so the caller must remove a board's entry whenever that board changes.
 */
#include "wordgame/core/SaveFile.h"

#include <limits>

namespace Corvane::WordGame {

namespace {

// Holds references to the parsed root and the problem list, so both must outlive it. The methods
// are const yet can append problems, because only the reference is fixed, not the list behind it.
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
        // The range is compared in 64 bits before the narrowing cast, so 2147483648 is reported as
        // a misfit instead of wrapping to a negative int.
        if (value->is_number_integer() && value->get<int64_t>() >= minimum &&
            value->get<int64_t>() <= std::numeric_limits<int>::max())
            return static_cast<int>(value->get<int64_t>());
        problems.push_back(std::string("\"") + key + "\" is not an integer of at least " + std::to_string(minimum));
        return misfit;
    }
    // A missing key and a value of another type both give an empty string, but only the second is
    // reported.
    std::string String(const char* key) const {
        const Json* value = Find(key);
        if (!value) return {};
        if (value->is_string()) return value->get<std::string>();
        problems.push_back(std::string("\"") + key + "\" is not a string");
        return {};
    }
};

}  // namespace

// The new-player values go in before parsing, so text that is no JSON object still returns usable
// data, with readable left false.
SaveReadResult ReadSaveText(const std::string& text, const NewPlayerValues& newPlayer) {
    SaveReadResult result;
    result.data.currentHints = newPlayer.startingHints;
    result.data.levelsToCompleteBeforeAd = newPlayer.adLevelCompleteAmount;
    // The false turns parse exceptions off; broken text then yields a discarded value, which the
    // next test catches.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        result.problems.push_back("it is not a JSON object");
        return result;
    }
    result.readable = true;
    Reader read{root, result.problems};
    SaveData& data = result.data;
    // This replaces the value set above: a file without the key gives 0 hints, while a value that
    // does not fit gives startingHints.
    data.currentHints = read.Int("currentHints", 0, newPlayer.startingHints);
    data.activeCategory = read.String("activeCategory");
    // Both indexes accept a stored -1. A value that does not fit becomes 0 for the level but -1
    // for the daily puzzle.
    data.activeLevelIndex = read.Int("activeLevelIndex", -1, 0);
    data.activeDailyPuzzleIndex = read.Int("ActiveDailyPuzzleIndex", -1, -1);
    // The lowest int as minimum lets this counter be negative; only a non-integer or a value too
    // large for an int is a misfit.
    data.levelsToCompleteBeforeAd = read.Int("LevelsToCompleteBeforeAd", std::numeric_limits<int>::min(),
                                             newPlayer.adLevelCompleteAmount);
    // A missing date keeps the default silently; one that cannot be read keeps it too, but is
    // reported.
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
                    // The first state with a given board id wins; a later one is dropped and
                    // reported by its place in the array.
                    result.problems.push_back("board state " + std::to_string(i) + " repeats the board id \"" +
                                              state->wordBoardId + "\"");
                } else {
                    // std::move is only a cast here. The map entry builds its key before its
                    // value, so the id is copied before the state is moved from.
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
                // The set swallows repeated ids without a report, unlike repeated board states
                // above.
                if (id.is_string() && IsPlainBoardId(id.get<std::string>())) data.completedLevels.insert(id.get<std::string>());
                else result.problems.push_back("completed level " + std::to_string(i) + " is not a plain board id");
            }
        }
    }
    return result;
}

namespace {

// JSON string escaping as the reader expects; bytes above 0x7f pass through untouched.
void AppendString(std::string& out, const std::string& text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test for
        // control characters; the unsigned copy prevents that.
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += hex[byte >> 4];
                    out += hex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// The key is not escaped, so it must hold no quote, backslash or control character.
void AppendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

}  // namespace

// Each list writes its comma before every element but the first, so an empty list comes out as []
// and none ends in a comma.
std::string BoardStateText(const BoardState& state) {
    std::string out;
    out.reserve(64 + state.tileStates.size() * 8 + state.words.size() * 12);
    out += '{';
    AppendKey(out, "wordBoardId");
    AppendString(out, state.wordBoardId);
    out += ',';
    AppendKey(out, "wordBoardSize");
    out += std::to_string(state.wordBoardSize);
    out += ',';
    AppendKey(out, "nextHintIndex");
    out += std::to_string(state.nextHintIndex);
    out += ',';
    AppendKey(out, "words");
    out += '[';
    for (size_t i = 0; i < state.words.size(); ++i) {
        if (i) out += ',';
        AppendString(out, state.words[i]);
    }
    out += "],";
    AppendKey(out, "foundWords");
    out += '[';
    // The std::string is needed because two character pointers cannot be added.
    for (size_t i = 0; i < state.foundWords.size(); ++i) out += (i ? "," : "") + std::string(state.foundWords[i] ? "true" : "false");
    out += "],";
    AppendKey(out, "tileStates");
    out += '[';
    for (size_t i = 0; i < state.tileStates.size(); ++i) {
        if (i) out += ',';
        // One digit per tile, so the state values must stay within 0 to 9; a value of 10 would
        // give ':' and break the JSON.
        out += static_cast<char>('0' + static_cast<int>(state.tileStates[i]));
    }
    out += "],";
    AppendKey(out, "tileLetters");
    out += '[';
    for (size_t i = 0; i < state.tileLetters.size(); ++i) {
        if (i) out += ',';
        AppendString(out, std::string(1, state.tileLetters[i]));
    }
    out += "],";
    AppendKey(out, "hintLetters");
    out += '[';
    for (size_t i = 0; i < state.hintLettersShown.size(); ++i) {
        if (i) out += ',';
        // A shown hint is one string holding both indexes: word 1, letter 4 becomes "1,4".
        AppendString(out, std::to_string(state.hintLettersShown[i].wordIndex) + "," +
                              std::to_string(state.hintLettersShown[i].letterIndex));
    }
    out += "]}";
    return out;
}

// Boards and completed levels come from ordered containers, so equal data gives equal text
// whatever order it was added in.
std::string WriteSaveText(const SaveData& data, SaveTextCache* cache) {
    std::string out;
    out.reserve(256 + data.savedBoardStates.size() * 400 + data.completedLevels.size() * 24);
    out += '{';
    AppendKey(out, "currentHints");
    out += std::to_string(data.currentHints);
    out += ',';
    AppendKey(out, "activeCategory");
    AppendString(out, data.activeCategory);
    out += ',';
    AppendKey(out, "activeLevelIndex");
    out += std::to_string(data.activeLevelIndex);
    out += ',';
    AppendKey(out, "ActiveDailyPuzzleIndex");
    out += std::to_string(data.activeDailyPuzzleIndex);
    out += ',';
    AppendKey(out, "NextDailyPuzzleAt");
    // A date never set is written as "00010101", which ParseDate accepts, so it survives a round
    // trip.
    AppendString(out, FormatDate(data.nextDailyPuzzleAt));
    out += ',';
    AppendKey(out, "LevelsToCompleteBeforeAd");
    out += std::to_string(data.levelsToCompleteBeforeAd);
    out += ',';
    AppendKey(out, "savedBoardStates");
    out += '[';
    bool first = true;
    for (const auto& [id, state] : data.savedBoardStates) {
        if (!first) out += ',';
        first = false;
        if (!cache) {
            out += BoardStateText(state);
            continue;
        }
        auto it = cache->boardStates.find(id);
        // A miss formats the state once and stores the text for the next save.
        if (it == cache->boardStates.end()) it = cache->boardStates.emplace(id, BoardStateText(state)).first;
        out += it->second;
    }
    out += "],";
    // Dropping the texts of boards that are gone keeps the cache from growing, and a board that
    // returns after this save is formatted afresh.
    if (cache) std::erase_if(cache->boardStates, [&](const auto& entry) { return !data.savedBoardStates.count(entry.first); });
    AppendKey(out, "completedLevels");
    out += '[';
    first = true;
    for (const std::string& id : data.completedLevels) {
        if (!first) out += ',';
        first = false;
        AppendString(out, id);
    }
    out += "]}";
    return out;
}

}  // namespace Corvane::WordGame
