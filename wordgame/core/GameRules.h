#pragma once
// The rules of the word-building game's manager, free of the engine: categories and the daily
// puzzle, starting levels from their board files, board states that let levels resume, found
// words and completed boards, hint awards and hints, restarts, advert pacing and the save file,
// rewritten after every change. The scene's GameManager routes the views' events here and
// applies the results.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "wordgame/core/BoardState.h"
#include "wordgame/core/Catalogue.h"
#include "wordgame/core/LocalDate.h"
#include "wordgame/core/SaveFile.h"
#include "wordgame/core/WordBoard.h"

namespace Corvane::WordGame {

enum class LogLevel { Info, Warning, Error };

class GameRules {
public:
    static constexpr const char* dailyPuzzleId = "DailyPuzzle";

    // Reads the text resource at a path such as "WordGameBoardFiles/Hewan_0"; none when missing.
    using BoardReader = std::function<std::optional<std::string>(const std::string& resourcePath)>;
    // A uniform integer from minInclusive to maxInclusive.
    using RandomRange = std::function<int(int minInclusive, int maxInclusive)>;
    using LogSink = std::function<void(LogLevel, const std::string&)>;

    GameRules(GameSettings settings, BoardReader boardReader, SaveStore& saveStore, RandomRange random, LogSink log);

    // Start-up: reads the save file (a damaged one is kept aside and only what fits is used),
    // finishes boards whose last word was found just before the game ended, and forgets an
    // active level that no longer exists.
    void Load();

    // ---- content ----
    const GameSettings& Settings() const { return settings_; }
    // The ordinary categories, then the daily puzzle's.
    const std::vector<CategoryInfo>& CategoryInfos() const { return categoryInfos_; }
    const CategoryInfo* GetCategoryInfo(const std::string& categoryName) const;
    bool IsLevelCompleted(const CategoryInfo& category, int levelIndex) const;
    int GetCompletedLevelCount(const CategoryInfo& category) const;
    bool IsDailyPuzzle(const std::string& categoryName) const { return categoryName == dailyPuzzleId; }

    // ---- playing ----
    // Loads the board file first: when it is missing or broken nothing changes and false comes back.
    bool StartLevel(const std::string& category, int levelIndex);
    // Chooses a new daily puzzle when none is chosen or the chosen one has expired (its
    // expiry is the midnight after the day it was chosen), then starts it.
    bool StartDailyPuzzle(const LocalDateTime& now);
    // The daily button is pressable when a new puzzle is due or the chosen one is unfinished.
    bool IsDailyPuzzleAvailable(const LocalDateTime& now) const;
    int64_t SecondsUntilNextDailyPuzzle(const LocalDateTime& now) const;

    struct WordFound {
        bool foundAllWords = false;
    };
    // A word spelled over `tiles` on the active board. Refused (none) while a word is still
    // flying, for a word that is not on the board or already found, or for tiles that do not
    // spell it; otherwise recorded and saved, and the word is flying until WordLanded.
    std::optional<WordFound> OnWordFound(const std::string& word, const std::vector<int>& tiles);

    struct BoardCompletion {
        bool hintAwarded = false;
    };
    // The flying word has landed; when it was the board's last the board is complete.
    std::optional<BoardCompletion> WordLanded(const LocalDateTime& now);

    struct AfterCompletion {
        bool startedNextLevel = false;
        std::string targetScreen;  // "main" or "categories" when no next level was started
    };
    // The completion overlay is up: the next level of the category starts behind it, or the
    // active level is cleared.
    AfterCompletion CompletionShown();
    // True when an interstitial is due now; the count starts again.
    bool TakeInterstitialTurn();

    // Reveals the next hinted letter, paying one hint. None with no active board, no hints,
    // a word flying, or no hidden letter left.
    std::optional<BoardState::HintLetter> DisplayNextHint();
    // With 0 hints the hint button offers a rewarded advert instead.
    bool HintButtonWantsAdvert() const { return activeBoardId_ && data_.currentHints <= 0 && !animatingWord_; }
    void AddHint() { AddHints(1); }
    void AddHints(int count);
    // Puts every letter back; hints already shown stay. Refused while a word is flying.
    bool RestartBoard();

    // ---- menus ----
    struct Progress {
        int done = 0;
        int total = 0;
        float fraction = 0;  // 0 when there is no ordinary level at all
    };
    Progress OrdinaryProgress() const;
    struct ContinueTarget {
        std::string category;
        int levelIndex = 0;
        bool resumes = false;  // "SAMBUNG" rather than "MULA MAIN"
    };
    // None only when there is no ordinary category.
    std::optional<ContinueTarget> GetContinueTarget() const;
    enum class LevelType { Normal = 0, Locked = 1, Completed = 2 };
    // Completed levels up to the first unfinished one, which is playable; every later one locked.
    std::vector<LevelType> LevelTypes(const CategoryInfo& category) const;

    // ---- state ----
    int CurrentHints() const { return data_.currentHints; }
    const std::string& ActiveCategory() const { return data_.activeCategory; }
    int ActiveLevelIndex() const { return data_.activeLevelIndex; }
    int ActiveDailyPuzzleIndex() const { return data_.activeDailyPuzzleIndex; }
    const BoardState* ActiveBoardState() const;
    const std::map<std::string, BoardState>& SavedBoardStates() const { return data_.savedBoardStates; }
    const std::set<std::string>& CompletedLevels() const { return data_.completedLevels; }
    bool AnimatingWord() const { return animatingWord_; }
    const LocalDate& NextDailyPuzzleAt() const { return data_.nextDailyPuzzleAt; }
    int LevelsToCompleteBeforeAd() const { return data_.levelsToCompleteBeforeAd; }

    const SaveData& Snapshot() const { return data_; }
    bool Save();

private:
    void Log(LogLevel level, const std::string& text) const;
    std::optional<WordBoard> LoadBoard(const std::string& boardId) const;
    // The bookkeeping of a completed board: hint award, completion mark, advert count.
    bool RecordCompletion(const std::string& category, int levelIndex, const LocalDate* completedOn);
    void FinishStrandedBoards();
    void ChooseDailyPuzzle(const LocalDateTime& now);

    GameSettings settings_;
    std::vector<CategoryInfo> categoryInfos_;
    BoardReader boardReader_;
    SaveStore& saveStore_;
    RandomRange random_;
    LogSink log_;

    // The saved state lives here whole, so a save writes it without copying.
    SaveData data_;
    SaveTextCache saveTextCache_;
    std::optional<std::string> activeBoardId_;  // the board of ActiveBoardState, one of data_.savedBoardStates
    bool animatingWord_ = false;
    bool flyingWordWasLast_ = false;
};

}  // namespace Corvane::WordGame
