/*
 * Runs play on one saved record, data_, which changes in memory and goes to the store through
 * Save. StartLevel makes a board active, and activeBoardId_ is the key of its state in
 * data_.savedBoardStates. OnWordFound records a word and sets animatingWord_, which holds back
 * further play until WordLanded clears it; after the last word WordLanded records the completion,
 * and CompletionShown then starts the next level or clears the active one. Load belongs before
 * play, since it replaces data_ without setting activeBoardId_. The current time comes from the
 * caller, while files, random numbers and logging go through what the constructor receives.
 */
#include "wordgame/core/GameRules.h"

#include <algorithm>

namespace Corvane::WordGame {

// The save store is kept by reference and must outlive this object.
GameRules::GameRules(GameSettings settings, BoardReader boardReader, SaveStore& saveStore, RandomRange random,
                     LogSink log)
    : settings_(std::move(settings)),
      boardReader_(std::move(boardReader)),
      saveStore_(saveStore),
      random_(std::move(random)),
      log_(std::move(log)) {
    // The settings parameter has been moved from, so settings_ is read from here on. The daily
    // puzzles become one more category at the end, which lets name lookups and level counts work
    // for them too; code meant for ordinary levels has to leave it out with IsDailyPuzzle.
    categoryInfos_ = settings_.categoryInfos;
    CategoryInfo daily;
    daily.name = dailyPuzzleId;
    daily.displayName = settings_.dailyPuzzleDisplayName;
    daily.icon = settings_.dailyPuzzleIcon;
    daily.color = "#FF8A3D";
    daily.levelInfos = settings_.dailyPuzzles;
    categoryInfos_.push_back(std::move(daily));
    data_.currentHints = settings_.startingHints;
    data_.levelsToCompleteBeforeAd = settings_.adLevelCompleteAmount;
}

void GameRules::Log(LogLevel level, const std::string& text) const {
    if (log_) log_(level, text);
}

void GameRules::Load() {
    std::optional<std::string> text = saveStore_.Read();
    if (text) {
        SaveReadResult read = ReadSaveText(*text, {settings_.startingHints, settings_.adLevelCompleteAmount});
        data_ = std::move(read.data);
        if (!read.problems.empty()) {
            // Moved aside before anything is written, because FinishStrandedBoards and the Save
            // below would otherwise replace the damaged text.
            std::string aside = saveStore_.KeepAside();
            for (const std::string& problem : read.problems)
                Log(LogLevel::Error, "[GameManager] The save file does not fit: " + problem);
            Log(LogLevel::Error, aside.empty() ? "[GameManager] The damaged save file could not be moved aside."
                                               : "[GameManager] The damaged save file was kept as " + aside +
                                                     "; the game goes on with what could be read.");
        }
        // With three puzzles the valid indices are 0 to 2, so a saved 3 becomes -1, which makes
        // StartDailyPuzzle choose again.
        if (data_.activeDailyPuzzleIndex >= static_cast<int>(settings_.dailyPuzzles.size())) {
            Log(LogLevel::Warning, "[GameManager] The saved daily puzzle " + std::to_string(data_.activeDailyPuzzleIndex) +
                                       " no longer exists; a new one is chosen.");
            data_.activeDailyPuzzleIndex = -1;
        }
        FinishStrandedBoards();
        if (!read.problems.empty()) Save();
    } else {
        data_.activeDailyPuzzleIndex = -1;
        data_.currentHints = settings_.startingHints;
        data_.levelsToCompleteBeforeAd = settings_.adLevelCompleteAmount;
    }
    // Runs after FinishStrandedBoards, which may leave an empty category with index -1; that pair
    // ends here as index 0. The change stays in memory until the next Save.
    const CategoryInfo* active = GetCategoryInfo(data_.activeCategory);
    if (!active || data_.activeLevelIndex < 0 || data_.activeLevelIndex >= static_cast<int>(active->levelInfos.size())) {
        data_.activeCategory.clear();
        data_.activeLevelIndex = 0;
    }
}

// A board whose last word was found just before the game ended never saw its completion;
// it is completed now so it does not come back empty.
void GameRules::FinishStrandedBoards() {
    // Walks the categories rather than the saved states, because RecordCompletion erases from that
    // map. The iterator is no longer valid after that call.
    for (const CategoryInfo& category : categoryInfos_) {
        for (int index = 0; index < static_cast<int>(category.levelInfos.size()); ++index) {
            auto it = data_.savedBoardStates.find(FormatBoardId(category.name, index));
            if (it == data_.savedBoardStates.end() || !it->second.AllTilesFound()) continue;
            Log(LogLevel::Info, "[GameManager] Completing the board " + it->first + ", whose last word was found.");
            // The day of completion is unknown here, so a null date leaves the daily puzzle's
            // expiry as it was saved.
            RecordCompletion(category.name, index, nullptr);
            if (data_.activeCategory == category.name && data_.activeLevelIndex == index) {
                // In a category of five levels, finishing index 3 moves the active level to 4,
                // while finishing index 4 leaves none active. The next level is only pointed at,
                // not started.
                const bool hasNext = !IsDailyPuzzle(category.name) &&
                                     index + 1 < static_cast<int>(category.levelInfos.size());
                data_.activeLevelIndex = hasNext ? index + 1 : -1;
                if (!hasNext) data_.activeCategory.clear();
            }
            Save();
        }
    }
}

// The pointer stays valid as long as this object, since the list is filled in the constructor and
// not changed afterwards.
const CategoryInfo* GameRules::GetCategoryInfo(const std::string& categoryName) const {
    for (const CategoryInfo& category : categoryInfos_)
        if (category.name == categoryName) return &category;
    return nullptr;
}

bool GameRules::IsLevelCompleted(const CategoryInfo& category, int levelIndex) const {
    return data_.completedLevels.count(FormatBoardId(category.name, levelIndex)) > 0;
}

// Counts over the category's present levels, so completion marks for levels it no longer has are
// left out.
int GameRules::GetCompletedLevelCount(const CategoryInfo& category) const {
    int count = 0;
    for (int i = 0; i < static_cast<int>(category.levelInfos.size()); ++i) count += IsLevelCompleted(category, i) ? 1 : 0;
    return count;
}

// The pointer goes into the saved map and must not be kept past a completion, which erases the
// state.
const BoardState* GameRules::ActiveBoardState() const {
    if (!activeBoardId_) return nullptr;
    auto it = data_.savedBoardStates.find(*activeBoardId_);
    return it == data_.savedBoardStates.end() ? nullptr : &it->second;
}

std::optional<WordBoard> GameRules::LoadBoard(const std::string& boardId) const {
    // Checked before the id is made part of a resource path.
    if (!IsPlainBoardId(boardId)) {
        Log(LogLevel::Error, "[GameManager] Refusing the board id \"" + boardId + "\": it is not a plain name.");
        return std::nullopt;
    }
    std::optional<std::string> text = boardReader_ ? boardReader_(BoardResourcePath(boardId)) : std::nullopt;
    if (!text) return std::nullopt;
    std::string why;
    std::optional<WordBoard> board = ParseWordBoard(*text, why);
    if (!board) {
        Log(LogLevel::Error, "[GameManager] The board file " + BoardResourcePath(boardId) + " " + why + ".");
        return std::nullopt;
    }
    // The file must name the board it was requested as, so a board stored under another's file
    // name is refused.
    if (board->id != boardId) {
        Log(LogLevel::Error, "[GameManager] The board file " + BoardResourcePath(boardId) + " names the board \"" +
                                 board->id + "\".");
        return std::nullopt;
    }
    return board;
}

bool GameRules::StartLevel(const std::string& category, int levelIndex) {
    // WordLanded completes whichever level is active, so switching while a word is flying would
    // credit the wrong one.
    if (animatingWord_) return false;
    const std::string boardId = FormatBoardId(category, levelIndex);
    // Loaded before anything changes: a missing file must leave the previous level active.
    std::optional<WordBoard> board = LoadBoard(boardId);
    if (!board) {
        Log(LogLevel::Error, "Could not load WordBoard with the boardId: " + boardId);
        return false;
    }
    data_.activeCategory = category;
    data_.activeLevelIndex = levelIndex;
    auto it = data_.savedBoardStates.find(boardId);
    if (it != data_.savedBoardStates.end() && !StateMatchesBoard(it->second, *board)) {
        Log(LogLevel::Warning, "[GameManager] The saved progress of " + boardId +
                                   " belongs to a different board file; the level starts afresh.");
        data_.savedBoardStates.erase(it);
        // The erased iterator cannot be used again; setting it to the end lets the next line
        // create the fresh state.
        it = data_.savedBoardStates.end();
    }
    if (it == data_.savedBoardStates.end()) data_.savedBoardStates.emplace(boardId, BoardState::New(*board));
    // Set before Save, which drops the cached text of the active board; a state just replaced
    // would otherwise still have its old text in the cache.
    activeBoardId_ = boardId;
    Save();
    return true;
}

// Needs at least one daily puzzle, which StartDailyPuzzle checks: with none the upper bound would
// be -1, below the lower one, and clamp does not allow that. The clamp also keeps an out-of-range
// result of the random source inside the list.
void GameRules::ChooseDailyPuzzle(const LocalDateTime& now) {
    data_.activeDailyPuzzleIndex = random_ ? random_(0, static_cast<int>(settings_.dailyPuzzles.size()) - 1) : 0;
    data_.activeDailyPuzzleIndex = std::clamp(data_.activeDailyPuzzleIndex, 0, static_cast<int>(settings_.dailyPuzzles.size()) - 1);
    // Fixed now, so the chosen puzzle and its progress stay for the rest of the day.
    data_.nextDailyPuzzleAt = NextDay(now.date);
}

bool GameRules::StartDailyPuzzle(const LocalDateTime& now) {
    if (settings_.dailyPuzzles.empty() || animatingWord_) return false;
    if (data_.activeDailyPuzzleIndex == -1) {
        ChooseDailyPuzzle(now);
    } else if (ToSeconds(now) >= MidnightSeconds(data_.nextDailyPuzzleAt)) {
        // The old progress and completion mark go before the new choice, because the same index
        // can be drawn again: puzzle 2 finished yesterday would otherwise count as done today.
        const std::string expired = FormatBoardId(dailyPuzzleId, data_.activeDailyPuzzleIndex);
        data_.savedBoardStates.erase(expired);
        data_.completedLevels.erase(expired);
        if (activeBoardId_ == expired) activeBoardId_.reset();
        ChooseDailyPuzzle(now);
    }
    // StartLevel saves only when it succeeds, so after a failure the new choice and expiry are
    // saved here.
    if (!StartLevel(dailyPuzzleId, data_.activeDailyPuzzleIndex)) {
        Save();
        return false;
    }
    return true;
}

bool GameRules::IsDailyPuzzleAvailable(const LocalDateTime& now) const {
    if (settings_.dailyPuzzles.empty()) return false;
    // An expired puzzle may still carry its completion mark, which is removed only when the next
    // one starts, so expiry is tested before the mark.
    if (data_.activeDailyPuzzleIndex == -1 || ToSeconds(now) >= MidnightSeconds(data_.nextDailyPuzzleAt)) return true;
    return data_.completedLevels.count(FormatBoardId(dailyPuzzleId, data_.activeDailyPuzzleIndex)) == 0;
}

// Once the expiry has passed the result is 0 rather than negative.
int64_t GameRules::SecondsUntilNextDailyPuzzle(const LocalDateTime& now) const {
    return std::max<int64_t>(0, MidnightSeconds(data_.nextDailyPuzzleAt) - ToSeconds(now));
}

std::optional<GameRules::WordFound> GameRules::OnWordFound(const std::string& word, const std::vector<int>& tiles) {
    auto it = activeBoardId_ ? data_.savedBoardStates.find(*activeBoardId_) : data_.savedBoardStates.end();
    if (animatingWord_ || it == data_.savedBoardStates.end()) return std::nullopt;
    BoardState& state = it->second;
    bool open = false;
    // One unfound entry is enough. If the word is listed twice, both entries are marked found
    // together below.
    for (size_t w = 0; w < state.words.size(); ++w) open |= state.words[w] == word && !state.foundWords[w];
    if (!open || tiles.size() != word.size()) return std::nullopt;
    // Every tile is checked before any is changed, so a refusal leaves the board as it was. The
    // range test comes first because the tests after it index with the tile. Each tile may be used
    // once and must neighbour the one before it.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int tile = tiles[i];
        if (tile < 0 || static_cast<size_t>(tile) >= state.tileStates.size() ||
            state.tileStates[static_cast<size_t>(tile)] != BoardState::TileState::UsedButNotFound ||
            state.tileLetters[static_cast<size_t>(tile)] != word[i] ||
            std::count(tiles.begin(), tiles.end(), tile) != 1 ||
            (i > 0 && !AreNeighbourTiles(tiles[i - 1], tile, state.wordBoardSize)))
            return std::nullopt;
    }
    for (int tile : tiles) state.tileStates[static_cast<size_t>(tile)] = BoardState::TileState::Found;
    for (size_t w = 0; w < state.words.size(); ++w)
        if (state.words[w] == word) state.foundWords[w] = true;
    // Saved before the word flies, so a game that ends during the animation keeps the word, and
    // Load can finish the board if it was the last.
    Save();
    animatingWord_ = true;
    flyingWordWasLast_ = state.AllTilesFound();
    return WordFound{flyingWordWasLast_};
}

// Returns whether a hint was awarded. It does not save; both callers do so afterwards, once they
// have made their own changes.
bool GameRules::RecordCompletion(const std::string& category, int levelIndex, const LocalDate* completedOn) {
    const std::string boardId = FormatBoardId(category, levelIndex);
    bool hintAwarded = false;
    if (!IsDailyPuzzle(category)) {
        const CategoryInfo* info = GetCategoryInfo(category);
        // Tested before the completion mark is inserted: with five levels, four marked and this
        // one unmarked, this completion finishes the category and earns a hint. Replaying a
        // completed level fails the test and earns none.
        if (info && !data_.completedLevels.count(boardId) &&
            GetCompletedLevelCount(*info) == static_cast<int>(info->levelInfos.size()) - 1) {
            data_.currentHints += 1;
            hintAwarded = true;
        }
    } else {
        // The expiry moves to the midnight after the day of completion. A puzzle chosen on the 3rd
        // but finished at 00:10 on the 4th therefore holds until the 5th begins.
        if (completedOn) data_.nextDailyPuzzleAt = NextDay(*completedOn);
        data_.currentHints += 1;
        hintAwarded = true;
    }
    data_.completedLevels.insert(boardId);
    // Dropping the state makes a replay begin with a fresh board. References to it, such as the
    // one in OnWordFound, must not be used after this.
    data_.savedBoardStates.erase(boardId);
    if (activeBoardId_ == boardId) activeBoardId_.reset();
    // This may fall below 0 when no advert is taken; TakeInterstitialTurn treats 0 and less alike.
    data_.levelsToCompleteBeforeAd -= 1;
    return hintAwarded;
}

// None comes back both when no word was flying and when the landed word was not the last. The
// active category and level are left in place, since CompletionShown needs them to find the next
// one.
std::optional<GameRules::BoardCompletion> GameRules::WordLanded(const LocalDateTime& now) {
    if (!animatingWord_) return std::nullopt;
    animatingWord_ = false;
    if (!flyingWordWasLast_) return std::nullopt;
    flyingWordWasLast_ = false;
    BoardCompletion completion;
    completion.hintAwarded = RecordCompletion(data_.activeCategory, data_.activeLevelIndex, &now.date);
    Save();
    return completion;
}

GameRules::AfterCompletion GameRules::CompletionShown() {
    AfterCompletion after;
    const CategoryInfo* category = GetCategoryInfo(data_.activeCategory);
    // StartLevel comes last because it changes the active level. If the next board cannot be
    // loaded, control falls through to clearing the active level, as after the last one.
    if (!IsDailyPuzzle(data_.activeCategory) && category &&
        data_.activeLevelIndex + 1 < static_cast<int>(category->levelInfos.size()) &&
        StartLevel(data_.activeCategory, data_.activeLevelIndex + 1)) {
        after.startedNextLevel = true;
        return after;
    }
    // Read before the category is cleared below, as the choice of screen depends on it.
    after.targetScreen = IsDailyPuzzle(data_.activeCategory) ? "main" : "categories";
    data_.activeCategory.clear();
    data_.activeLevelIndex = -1;
    activeBoardId_.reset();
    Save();
    return after;
}

// With an amount of 3, three completions bring the count to 0 and the next call returns true. With
// 0 every call does. Completions beyond the due point are not carried over.
bool GameRules::TakeInterstitialTurn() {
    if (data_.levelsToCompleteBeforeAd > 0) return false;
    data_.levelsToCompleteBeforeAd = settings_.adLevelCompleteAmount;
    Save();
    return true;
}

std::optional<BoardState::HintLetter> GameRules::DisplayNextHint() {
    auto it = activeBoardId_ ? data_.savedBoardStates.find(*activeBoardId_) : data_.savedBoardStates.end();
    if (animatingWord_ || it == data_.savedBoardStates.end() || data_.currentHints < 1) return std::nullopt;
    BoardState& state = it->second;
    const int wordCount = static_cast<int>(state.words.size());
    // Hints go round the words in turn. With three words and nextHintIndex 2 the order is 2, 0, 1,
    // and after a letter of word 2 the next search starts at word 0. An empty word list skips the
    // loop, so the remainder never divides by 0.
    for (int k = 0; k < wordCount; ++k) {
        const int word = (state.nextHintIndex + k) % wordCount;
        const int letters = static_cast<int>(state.words[static_cast<size_t>(word)].size());
        for (int letter = 0; letter < letters; ++letter) {
            // Letters of found words count as shown, so the search passes over those words. The
            // hint is paid for only once a hidden letter turns up.
            if (state.IsLetterShown(word, letter)) continue;
            state.nextHintIndex = (word + 1) % wordCount;
            state.hintLettersShown.push_back({word, letter});
            data_.currentHints -= 1;
            Save();
            return BoardState::HintLetter{word, letter};
        }
    }
    return std::nullopt;
}

void GameRules::AddHints(int count) {
    // Zero and negative counts are ignored, so this cannot take hints away.
    if (count <= 0) return;
    data_.currentHints += count;
    Save();
}

bool GameRules::RestartBoard() {
    auto it = activeBoardId_ ? data_.savedBoardStates.find(*activeBoardId_) : data_.savedBoardStates.end();
    if (animatingWord_ || it == data_.savedBoardStates.end()) return false;
    BoardState& state = it->second;
    std::fill(state.foundWords.begin(), state.foundWords.end(), false);
    // Only found tiles return to play; NotUsed ones stay as they are. The shown hints and
    // nextHintIndex are untouched, so hints already paid for are not lost.
    for (BoardState::TileState& tile : state.tileStates)
        if (tile == BoardState::TileState::Found) tile = BoardState::TileState::UsedButNotFound;
    Save();
    return true;
}

GameRules::Progress GameRules::OrdinaryProgress() const {
    Progress progress;
    for (const CategoryInfo& category : categoryInfos_) {
        if (IsDailyPuzzle(category.name)) continue;
        progress.total += static_cast<int>(category.levelInfos.size());
        progress.done += GetCompletedLevelCount(category);
    }
    // The guard avoids dividing 0 by 0 when there are no ordinary levels; 3 of 12 gives 0.25.
    progress.fraction = progress.total > 0 ? static_cast<float>(progress.done) / static_cast<float>(progress.total) : 0.f;
    return progress;
}

// An active ordinary level wins. Otherwise it is the first uncompleted level in catalogue order,
// and when all are completed, level 0 of the first ordinary category.
std::optional<GameRules::ContinueTarget> GameRules::GetContinueTarget() const {
    if (!data_.activeCategory.empty() && !IsDailyPuzzle(data_.activeCategory) && GetCategoryInfo(data_.activeCategory))
        return ContinueTarget{data_.activeCategory, data_.activeLevelIndex, true};
    const CategoryInfo* first = nullptr;
    for (const CategoryInfo& category : categoryInfos_) {
        if (IsDailyPuzzle(category.name)) continue;
        if (!first) first = &category;
        for (int i = 0; i < static_cast<int>(category.levelInfos.size()); ++i)
            if (!IsLevelCompleted(category, i)) return ContinueTarget{category.name, i, false};
    }
    if (!first) return std::nullopt;
    return ContinueTarget{first->name, 0, false};
}

// A completed level behind an unfinished one is still locked: done, not done, done gives
// Completed, Normal, Locked.
std::vector<GameRules::LevelType> GameRules::LevelTypes(const CategoryInfo& category) const {
    std::vector<LevelType> types;
    bool open = true;
    for (int i = 0; i < static_cast<int>(category.levelInfos.size()); ++i) {
        if (!open) {
            types.push_back(LevelType::Locked);
        } else if (IsLevelCompleted(category, i)) {
            types.push_back(LevelType::Completed);
        } else {
            types.push_back(LevelType::Normal);
            open = false;
        }
    }
    return types;
}

// Code that changes a board state must do so while that board is active, or drop its cached text
// itself, because only the active board's text is discarded here.
bool GameRules::Save() {
    // Only the active board changes between saves; every other state keeps its text.
    if (activeBoardId_) saveTextCache_.boardStates.erase(*activeBoardId_);
    std::string error;
    // A failed write leaves data_ as it is, so the next Save tries again with the whole state. The
    // callers in this class go on without looking at the result.
    if (saveStore_.Write(WriteSaveText(data_, &saveTextCache_), error)) return true;
    Log(LogLevel::Error, "[GameManager] Could not write the save file: " + error);
    return false;
}

}  // namespace Corvane::WordGame
