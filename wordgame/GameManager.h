#pragma once
// The word-building game's manager in its scene: it holds the rules, loads the save file at
// creation, routes the letter board's found words to the rules and the word grid, shows the
// completion overlay, paces interstitials and offers the rewarded advert for hints.
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Pool.h"
#include "shell/SingletonComponent.h"
#include "wordgame/core/GameRules.h"

namespace Corvane::WordGame {

class LetterBoard;
class LetterTile;
class WordGrid;

// The save file in the data folder: replaced whole by a rename after every change, and
// flushed to disk at the pause and when the scene ends.
class FileSaveStore : public SaveStore {
public:
    explicit FileSaveStore(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> Read() override;
    bool Write(const std::string& text, std::string& error) override;
    std::string KeepAside() override;
    void FlushToDisk();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string lastText_;
    bool unflushed_ = false;
};

// The local clock as the rules read it.
LocalDateTime ToLocalDateTime(Engine::LocalTime time);
LocalDateTime LocalNow();

class GameManager : public RegisteredSingletonComponent<GameManager> {
public:
    static constexpr const char* dailyPuzzleId = GameRules::dailyPuzzleId;

    // Settings, filled in by the scene.
    int adLevelCompleteAmount = 3;
    int startingHints = 3;
    Engine::Ref<LetterBoard> letterBoard;
    Engine::Ref<WordGrid> wordGrid;
    Engine::Prefab letterTileTemplate;
    std::vector<CategoryInfo> categoryInfos;
    std::vector<LevelInfo> dailyPuzzles;
    std::string dailyPuzzleIcon = "📅";
    std::string dailyPuzzleDisplayName = "Teka-teki Harian";

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    Engine::ObjectPool& LetterTilePool() { return *letterTilePool_; }
    GameRules& Rules() { return *rules_; }
    const GameRules& Rules() const { return *rules_; }

    bool StartLevel(const std::string& category, int levelIndex);
    bool StartDailyPuzzle();
    void DisplayNextHint();
    void RestartBoard();
    void AddHint() { rules_->AddHint(); }

    const std::vector<CategoryInfo>& CategoryInfos() const { return rules_->CategoryInfos(); }
    const CategoryInfo* GetCategoryInfo(const std::string& name) const { return rules_->GetCategoryInfo(name); }
    bool IsLevelCompleted(const CategoryInfo& category, int index) const { return rules_->IsLevelCompleted(category, index); }
    int GetCompletedLevelCount(const CategoryInfo& category) const { return rules_->GetCompletedLevelCount(category); }
    int CurrentHints() const { return rules_->CurrentHints(); }
    const std::string& ActiveCategory() const { return rules_->ActiveCategory(); }
    int ActiveLevelIndex() const { return rules_->ActiveLevelIndex(); }
    bool AnimatingWord() const { return rules_->AnimatingWord(); }
    bool IsDailyPuzzleAvailable() const { return rules_->IsDailyPuzzleAvailable(LocalNow()); }

    // The letter board's word-found event.
    void OnWordFound(const std::string& word, const std::vector<LetterTile*>& tiles, bool foundAllWords);

private:
    void SetupActiveBoard();
    void BoardComplete(bool hintAwarded);
    void CompletionShown();
    Engine::Coroutine HideCompleteOverlayLater();

    std::unique_ptr<FileSaveStore> saveStore_;
    std::unique_ptr<GameRules> rules_;
    std::unique_ptr<Engine::ObjectPool> letterTilePool_;
};

}  // namespace Corvane::WordGame
