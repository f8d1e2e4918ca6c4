/*
 * Keeps progress records findable by level id and works out, from them and the catalogue, which
 * level comes next and what the lists lock. ProgressTable holds the records in a vector, with a
 * hashed slot array beside it that stores only positions, so the two must change together.
 * FindNextLevel walks the catalogue to the first playable level without a completed record, and
 * the item state functions compare a row's index with that position. Stepping on from an active
 * level finds its pack and category by address instead, so it needs the same vectors the
 * ActiveLevel points into.
 */
#include "wordconnect/core/Progress.h"

#include <algorithm>
#include <cfenv>
#include <functional>
#include <cmath>

namespace WordConnect {

namespace {
// An unreadable level file leaves a level without words; it cannot be played.
bool IsPlayable(const LevelData& level) { return !level.Words().empty(); }

// Compares addresses, not contents, so a copy of an item is not found and gives -1.
template <typename T>
int IndexOf(const std::vector<T>& items, const T* item) {
    for (size_t i = 0; i < items.size(); ++i)
        if (&items[i] == item) return static_cast<int>(i);
    return -1;
}
}  // namespace

// ---------------------------------------------------------------- ProgressTable

uint32_t ProgressTable::Hash(std::string_view levelId) { return static_cast<uint32_t>(std::hash<std::string_view>{}(levelId)); }

// Linear probing from the hash's low bits, wrapping at the end. It needs a non-empty table whose
// size is a power of two, or the mask is wrong, and it ends only because some slot is always
// empty. Entries are never removed singly, so an empty slot proves the id absent.
size_t ProgressTable::SlotOf(std::string_view levelId, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& candidate = slots_[slot];
        if (candidate.position == 0) return slot;
        // Different ids can share a 32-bit hash, so an equal hash still needs the id compared.
        if (candidate.hash == hash && entries_[candidate.position - 1].first == levelId) return slot;
    }
}

// Rebuilds the slots from entries_ alone, so the records keep their order and addresses. slotCount
// must be a power of two larger than the number of entries.
void ProgressTable::Rehash(size_t slotCount) {
    slots_.assign(slotCount, Slot{0, 0});
    for (size_t position = 0; position < entries_.size(); ++position) {
        uint32_t hash = Hash(entries_[position].first);
        slots_[SlotOf(entries_[position].first, hash)] = {static_cast<uint32_t>(position + 1), hash};
    }
}

LevelSaveData* ProgressTable::Find(const std::string& levelId) const {
    // Before the first Put or Reserve, and after Clear, there are no slots, and SlotOf would
    // compute its mask from size 0.
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(levelId, Hash(levelId))];
    return slot.position ? entries_[slot.position - 1].second.get() : nullptr;
}

LevelSaveData& ProgressTable::Put(std::string levelId, std::unique_ptr<LevelSaveData> record) {
    // Growing comes before the slot is looked up, since Rehash would leave the reference below
    // dangling. The first Put makes 16 slots, which serve 8 entries; a Put with 8 already held
    // sees 18 > 16 and doubles to 32.
    if (2 * (entries_.size() + 1) > slots_.size()) Rehash(std::max<size_t>(16, 2 * slots_.size()));
    uint32_t hash = Hash(levelId);
    Slot& slot = slots_[SlotOf(levelId, hash)];
    if (slot.position) {
        auto& kept = entries_[slot.position - 1].second;
        // The old record is destroyed here, so pointers that Find gave out for this id become
        // invalid. Adding other ids leaves records where they are, as each is held by its own
        // unique_ptr.
        kept = std::move(record);
        return *kept;
    }
    slot = {static_cast<uint32_t>(entries_.size() + 1), hash};
    entries_.emplace_back(std::move(levelId), std::move(record));
    return *entries_.back().second;
}

void ProgressTable::Reserve(size_t count) {
    entries_.reserve(count);
    // The smallest power of two that keeps count entries at half load: 20 entries need 40 slots,
    // so 64. An already larger table is not shrunk.
    size_t slotCount = 16;
    while (slotCount < 2 * count) slotCount *= 2;
    if (slotCount > slots_.size()) Rehash(slotCount);
}

void ProgressTable::Clear() {
    entries_.clear();
    // The slots must go too, or they would point at positions in an empty entries_.
    slots_.clear();
}

// ---------------------------------------------------------------- catalogue and progress

NextLevelPosition FindNextLevel(const std::vector<PackInfo>& packInfos, const ProgressTable& progress) {
    NextLevelPosition next;
    for (size_t p = 0; p < packInfos.size(); ++p) {
        next.packIndex = static_cast<int>(p);
        const PackInfo& pack = packInfos[p];
        for (size_t c = 0; c < pack.categoryInfos.size(); ++c) {
            next.categoryIndex = static_cast<int>(c);
            const CategoryInfo& category = pack.categoryInfos[c];
            for (size_t k = 0; k < category.LevelDatas.size(); ++k) {
                const LevelData& level = category.LevelDatas[k];
                // The indices are set before the playable check, so after a full walk they still
                // name the last level visited.
                next.levelIndex = static_cast<int>(k);
                if (!IsPlayable(level)) continue;
                const LevelSaveData* record = progress.Find(level.Id());
                // The completed flag is valid even on a record whose stored text has not been
                // loaded, so this walk forces no loading.
                if (!record || !record->completed) return next;
            }
        }
    }
    next.lastLevelCompleted = true;
    // If the last level visited had index 4, this gives 5, which puts every tile of that category
    // before the next position.
    next.levelIndex += 1;
    return next;
}

// A category with no playable levels, or none at all, counts as completed.
bool IsCategoryCompleted(const CategoryInfo& categoryInfo, const ProgressTable& progress) {
    for (const LevelData& level : categoryInfo.LevelDatas) {
        if (!IsPlayable(level)) continue;  // an unreadable level counts as done
        const LevelSaveData* record = progress.Find(level.Id());
        if (!record || !record->completed) return false;
    }
    return true;
}

bool IsLastLevel(const std::vector<PackInfo>& packInfos, const LevelData& levelData) {
    // The empty check keeps an index of -1 from matching size - 1 and then being used as a
    // subscript.
    if (packInfos.empty() || levelData.PackIndex != static_cast<int>(packInfos.size()) - 1) return false;
    const PackInfo& pack = packInfos[static_cast<size_t>(levelData.PackIndex)];
    if (pack.categoryInfos.empty() || levelData.CategoryIndex != static_cast<int>(pack.categoryInfos.size()) - 1)
        return false;
    const CategoryInfo& category = pack.categoryInfos[static_cast<size_t>(levelData.CategoryIndex)];
    return levelData.LevelIndex == static_cast<int>(category.LevelDatas.size()) - 1;
}

LevelData* GetLevelData(std::vector<PackInfo>& packInfos, int packIndex, int categoryIndex, int levelIndex) {
    // Negative indices are refused before the casts, which would turn them into huge unsigned
    // values. The returned pointer is into packInfos and lasts only while those vectors are not
    // resized.
    if (packIndex < 0 || categoryIndex < 0 || levelIndex < 0 || static_cast<size_t>(packIndex) >= packInfos.size())
        return nullptr;
    PackInfo& pack = packInfos[static_cast<size_t>(packIndex)];
    if (static_cast<size_t>(categoryIndex) >= pack.categoryInfos.size()) return nullptr;
    CategoryInfo& category = pack.categoryInfos[static_cast<size_t>(categoryIndex)];
    if (static_cast<size_t>(levelIndex) >= category.LevelDatas.size()) return nullptr;
    return &category.LevelDatas[static_cast<size_t>(levelIndex)];
}

std::optional<LevelPosition> GetNextLevel(std::vector<PackInfo>& packInfos, const ActiveLevel& level) {
    if (!level.packInfo || !level.categoryInfo || !level.levelData) return std::nullopt;
    int packIndex = std::max(IndexOf(packInfos, static_cast<const PackInfo*>(level.packInfo)), 0);
    int categoryIndex = std::max(IndexOf(level.packInfo->categoryInfos, static_cast<const CategoryInfo*>(level.categoryInfo)), 0);
    // CategoryLevelNumber counts from 1, so it is already the zero-based index of the following
    // level: in a category of 10 files, level 10 gives index 10 and moves on to the next category.
    int levelIndex = level.levelData->CategoryLevelNumber;
    if (levelIndex >= static_cast<int>(level.categoryInfo->levelFiles.size())) {
        levelIndex = 0;
        categoryIndex += 1;
        if (categoryIndex >= static_cast<int>(packInfos[static_cast<size_t>(packIndex)].categoryInfos.size())) {
            categoryIndex = 0;
            packIndex += 1;
            if (packIndex >= static_cast<int>(packInfos.size())) return std::nullopt;
        }
    }
    PackInfo& pack = packInfos[static_cast<size_t>(packIndex)];
    if (pack.categoryInfos.empty()) return std::nullopt;  // a pack without categories holds no position
    return LevelPosition{&pack, &pack.categoryInfos[static_cast<size_t>(categoryIndex)], levelIndex};
}

std::optional<LevelPosition> GetNextPlayableLevel(std::vector<PackInfo>& packInfos, const ActiveLevel& level) {
    if (!level.packInfo || !level.categoryInfo || !level.levelData) return std::nullopt;
    int packIndex = IndexOf(packInfos, static_cast<const PackInfo*>(level.packInfo));
    int categoryIndex = IndexOf(level.packInfo->categoryInfos, static_cast<const CategoryInfo*>(level.categoryInfo));
    // Unlike GetNextLevel, a pack or category that is not found ends the search instead of
    // counting as the first.
    if (packIndex < 0 || categoryIndex < 0) return std::nullopt;
    // Walk on in catalogue order from the level after this one, over empty categories and packs.
    size_t firstLevel = static_cast<size_t>(std::max(level.levelData->CategoryLevelNumber, 0));
    for (size_t p = static_cast<size_t>(packIndex); p < packInfos.size(); ++p) {
        PackInfo& pack = packInfos[p];
        size_t firstCategory = p == static_cast<size_t>(packIndex) ? static_cast<size_t>(categoryIndex) : 0;
        for (size_t c = firstCategory; c < pack.categoryInfos.size(); ++c) {
            CategoryInfo& category = pack.categoryInfos[c];
            for (size_t k = firstLevel; k < category.LevelDatas.size(); ++k)
                if (IsPlayable(category.LevelDatas[k])) return LevelPosition{&pack, &category, static_cast<int>(k)};
            // The starting offset applies only to the category the walk began in; later ones are
            // searched from their first level.
            firstLevel = 0;
        }
    }
    return std::nullopt;
}

// Five letters at level 12 give 5 * 3 = 15, as the root 3.46 rounds to 3.
int CalculateGamePointsAwardedForLevel(const LevelData& levelData) {
    int letters = Utf8Length(levelData.Letters());
    float root = std::sqrt(static_cast<float>(levelData.GameLevelNumber));
    // Half to even, which nearbyint gives in the default rounding mode.
    float rounded = std::nearbyint(root);
    // In another rounding mode nearbyint follows that mode, so upward would turn 3.46 into 4. The
    // rounding is then done by hand, with ties going to the even neighbour: 2.5 to 2, 3.5 to 4.
    if (std::fegetround() != FE_TONEAREST) {
        float whole = std::floor(root), fraction = root - whole;
        rounded = fraction > 0.5f ? whole + 1 : fraction < 0.5f ? whole : (std::fmod(whole, 2.f) == 0 ? whole : whole + 1);
    }
    return letters * static_cast<int>(rounded);
}

// ---------------------------------------------------------------- list locks

ListItemState PackItemState(const NextLevelPosition& next, int packIndex) {
    // With the next level in pack 2, pack 1 is completed, pack 3 is locked and pack 2 is neither.
    return {packIndex > next.packIndex, packIndex < next.packIndex || next.lastLevelCompleted};
}

ListItemState CategoryItemState(const NextLevelPosition& next, ListItemState pack, int categoryIndex) {
    // Category indices compare meaningfully only inside the pack that holds the next level, so a
    // locked or completed pack passes its state to all its rows.
    if (pack.locked || pack.completed) return pack;
    return {categoryIndex > next.categoryIndex, categoryIndex < next.categoryIndex};
}

ListItemState LevelItemState(const NextLevelPosition& next, const LevelData& levelData, int tileIndex,
                             const LevelSaveData* record) {
    bool locked = levelData.PackIndex >= next.packIndex && levelData.CategoryIndex >= next.categoryIndex &&
                  tileIndex > next.levelIndex;
    // Completion comes from the record and not from the position, so a tile can be both locked and
    // completed; LevelItemUI::Setup then shows only the lock.
    return {locked, record && record->completed};
}

}  // namespace WordConnect
