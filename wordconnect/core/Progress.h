#pragma once
// The player's progress records and what the catalogue and the progress decide together: the next
// level to offer, whether a category is done, the level after a level, and what the lists lock.
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wordconnect/core/ActiveLevel.h"

namespace WordConnect {

// Level id -> progress record, in the order the records were made or read (the save keeps it).
class ProgressTable {
public:
    using Entry = std::pair<std::string, std::unique_ptr<LevelSaveData>>;

    LevelSaveData* Find(const std::string& levelId) const;
    // Stores the record under the id; a record already there is replaced in its place.
    LevelSaveData& Put(std::string levelId, std::unique_ptr<LevelSaveData> record);
    void Reserve(size_t count);
    void Clear();
    const std::vector<Entry>& Entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

private:
    // Open addressing over the entries' positions: no node per record and no second copy of
    // its id. A slot holds position + 1 (0: empty) and the id's hash, so that most probes that
    // miss never touch the id. The table is kept at most half full, its size a power of two.
    struct Slot {
        uint32_t position;
        uint32_t hash;
    };
    static uint32_t Hash(std::string_view levelId);
    // The slot holding the id, or the empty slot where it would go.
    size_t SlotOf(std::string_view levelId, uint32_t hash) const;
    void Rehash(size_t slotCount);
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
};

// The position of the level the play button starts, and whether every level is done.
struct NextLevelPosition {
    int packIndex = 0;
    int categoryIndex = 0;
    int levelIndex = 0;
    bool lastLevelCompleted = false;
};

// The first level in catalogue order that is not completed. Levels without words (an unreadable
// file) cannot be played and are passed over. With every level done, the indices point one past
// the last level.
NextLevelPosition FindNextLevel(const std::vector<PackInfo>& packInfos, const ProgressTable& progress);

// Every playable level of the category has a completed record.
bool IsCategoryCompleted(const CategoryInfo& categoryInfo, const ProgressTable& progress);

// The last level of the last category of the last pack.
bool IsLastLevel(const std::vector<PackInfo>& packInfos, const LevelData& levelData);

LevelData* GetLevelData(std::vector<PackInfo>& packInfos, int packIndex, int categoryIndex, int levelIndex);

// Where "play next" goes from a level.
struct LevelPosition {
    PackInfo* packInfo = nullptr;
    CategoryInfo* categoryInfo = nullptr;
    int levelIndex = 0;
};

// The position after the level: the next level of its category, else the first level of the next
// category, else of the next pack's first category. The position may hold no level (an empty
// category); none past the catalogue's end.
std::optional<LevelPosition> GetNextLevel(std::vector<PackInfo>& packInfos, const ActiveLevel& level);

// The first level after the given one that can be played (it has words), skipping empty
// categories and packs; none when the catalogue ends first.
std::optional<LevelPosition> GetNextPlayableLevel(std::vector<PackInfo>& packInfos, const ActiveLevel& level);

// Letters of the level times the square root of its number, rounded half to even.
int CalculateGamePointsAwardedForLevel(const LevelData& levelData);

// What a list item shows: locked items cannot be pressed, completed ones carry a tick.
struct ListItemState {
    bool locked = false;
    bool completed = false;
};

ListItemState PackItemState(const NextLevelPosition& next, int packIndex);
// A category row of a pack in the given state.
ListItemState CategoryItemState(const NextLevelPosition& next, ListItemState pack, int categoryIndex);
// A level tile; `record` is the level's progress record or null.
ListItemState LevelItemState(const NextLevelPosition& next, const LevelData& levelData, int tileIndex,
                             const LevelSaveData* record);

}  // namespace WordConnect
