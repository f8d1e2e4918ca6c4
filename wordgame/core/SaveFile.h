#pragma once
// The word-building save file "save.dat": one JSON object written whole after every change.
// The reader never throws: each part that does not fit is dropped with its reason, and the
// rest is kept.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "wordgame/core/BoardState.h"
#include "wordgame/core/LocalDate.h"

namespace Corvane::WordGame {

struct SaveData {
    int currentHints = 0;
    std::string activeCategory;
    int activeLevelIndex = 0;
    int activeDailyPuzzleIndex = -1;
    LocalDate nextDailyPuzzleAt;  // local midnight; the first day of year 1 when never set
    int levelsToCompleteBeforeAd = 0;
    std::map<std::string, BoardState> savedBoardStates;
    std::set<std::string> completedLevels;
};

// What a new player starts with; a part of the save file that does not fit gets these.
struct NewPlayerValues {
    int startingHints = 0;
    int adLevelCompleteAmount = 0;
};

struct SaveReadResult {
    bool readable = false;          // the text is a JSON object
    SaveData data;                  // what fitted, new-player values elsewhere
    std::vector<std::string> problems;  // one line per part that did not fit
};

SaveReadResult ReadSaveText(const std::string& text, const NewPlayerValues& newPlayer);

// The text of each board state as last written, by board id. A save rewrites only the states
// it is told have changed, so saving after every change stays cheap with many boards.
struct SaveTextCache {
    std::map<std::string, std::string> boardStates;
};
std::string WriteSaveText(const SaveData& data, SaveTextCache* cache = nullptr);
// One board-state object as the save file holds it.
std::string BoardStateText(const BoardState& state);

// Where the save file lives and how it is written; the scene writes through the engine's
// atomic file write, tests keep it in memory.
class SaveStore {
public:
    virtual ~SaveStore() = default;
    virtual std::optional<std::string> Read() = 0;
    virtual bool Write(const std::string& text, std::string& error) = 0;
    // Moves the present file out of the way; the new name, or empty when that failed.
    virtual std::string KeepAside() = 0;
};

}  // namespace Corvane::WordGame
