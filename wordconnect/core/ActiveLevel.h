#pragma once
// the level being played. References only: the catalogue owns the pack, category and
// level records, the controller's progress table owns the record.
#include "wordconnect/core/LevelSaveData.h"
#include "wordconnect/catalogue/LevelCatalogue.h"

namespace WordConnect {

struct ActiveLevel {
    PackInfo* packInfo = nullptr;
    CategoryInfo* categoryInfo = nullptr;
    LevelData* levelData = nullptr;
    LevelSaveData* levelSaveData = nullptr;
    bool operator==(const ActiveLevel&) const = default;
};

}  // namespace WordConnect
