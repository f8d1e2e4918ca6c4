#pragma once
// The word-connect game controller. Start-up and level start with the
// advert cadence, word judging, completion and rewards, hints, and its save section.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "shell/SaveManager.h"
#include "shell/ScreenManager.h"
#include "shell/SingletonComponent.h"
#include "wordconnect/ActiveLevel.h"

namespace WordConnect {

class WordBoardGrid;
class WordBoardList;
class WordBoard;
class LetterWheel;
class SelectedLetters;
class ExtraWords;

// Engine colour of a pack colour.
Engine::Color ToEngineColor(const Color& c);

class GameController : public Corvane::SingletonComponent<GameController>, public Corvane::ISaveable {
public:
    // ---- settings ----
    Engine::Ref<WordBoardGrid> wordBoardGrid;
    Engine::Ref<WordBoardList> wordBoardList;
    Engine::Ref<LetterWheel> letterWheel;
    Engine::Ref<SelectedLetters> selectedLetters;
    Engine::Ref<ExtraWords> extraWords;
    std::string saveFileName = "save";
    std::string wordFile;  // the word file's whole text
    int coinsToStart = 500;
    int coinsMultiplier = 1;
    int coinCostPerHint = 10;
    int coinCostPerTargetHint = 25;
    int coinCostPerMultiHint = 50;
    int numToShowForMultiHint = 5;
    int numLevelsTillAd = 3;
    bool debugDisableLocking = false;  // not consulted
    std::vector<PackInfo> packInfos;
    // Shows an interstitial advert; empty asks Corvane::MobileAdsManager. Tests replace it.
    std::function<bool()> showInterstitialAd;

    // ---- state ----
    std::optional<ActiveLevel> CurrentActiveLevel;
    int NextPackIndex = 0, NextCategoryIndex = 0, NextLevelIndex = 0;
    int GamePoints = 0;
    int Coins = 0;
    int NumLevelsTillAdShows = 0;
    bool PlayerSelectingHint = false;
    bool LastLevelCompleted = false;

    std::vector<PackInfo>& PackInfos() { return packInfos; }
    int CoinCostPerHint() const { return coinCostPerHint; }
    int CoinCostPerTargetHint() const { return coinCostPerTargetHint; }
    int CoinCostPerMultiHint() const { return coinCostPerMultiHint; }
    bool DebugDisableLocking() const { return false; }
    const std::unordered_set<std::string>& AllWords() const { return allWords; }
    // The progress table in table order.
    const std::vector<std::pair<std::string, std::unique_ptr<LevelSaveData>>>& LevelSaveDatas() const { return levelSaveDatas; }

    // ---- lifecycle: Awake runs the start-up sequence ----
    void Awake() override;
    void OnDestroy() override;
    // Start-up steps 3 and 4 for widgets not yet wired (widgets handed over or found in the
    // scene). Awake runs it; a scene part built after the controller woke may run it again.
    void ConnectWidgets();
    bool IsStarted() const { return awoken_; }

    // ----
    void StartLevel(int packIndex, int categoryIndex, int levelIndex);
    void StartLevel(PackInfo* packInfo, CategoryInfo* categoryInfo, int levelIndex);
    void StartLevel(PackInfo* packInfo, CategoryInfo* categoryInfo, LevelData* levelData);
    void StartLevel(const ActiveLevel& level);
    LevelData* GetLevelData(int packIndex, int categoryIndex, int levelIndex);
    LevelSaveData* GetLevelSaveData(const std::string& levelId);
    void SetNextLevelIndices();
    bool FindInfos(const std::string& levelId, PackInfo*& packInfo, CategoryInfo*& categoryInfo, LevelData*& levelData);

    // ----
    void OnWordSelected(const std::string& word);
    void OnSelectedLettersUpdated(const std::string& letters);
    void FoundWord(const ActiveLevel& level, const WordData& w);
    void FoundExtraWord(const ActiveLevel& level, const std::string& word);
    void PlaceWordOnCharacterGrid(const ActiveLevel& level, const WordData& w);
    void PlaceLetterOnCharacterGrid(const ActiveLevel& level, const WordData& w, int letterIndex);
    bool CheckIsFoundWord(const ActiveLevel& level, const WordData& w);
    std::vector<const WordData*> CheckForFoundWords(const ActiveLevel& level, const WordData& w);
    void ShowWordOnBoard(const ActiveLevel& level, const WordData& w);
    void ShowWordsOnBoard(const ActiveLevel& level, const std::vector<const WordData*>& list);
    bool IsBoardComplete(const ActiveLevel& level) const;

    // ----
    void CompleteLevel(const ActiveLevel& level);
    int CalculateGamePointsAwardedForLevel(const ActiveLevel& level) const;
    bool IsCategoryCompleted(CategoryInfo& categoryInfo);
    bool IsLastLevel(const LevelData& levelData) const;
    void OnLevelCompletePopupClosed(bool cancelled, const Corvane::PopupData& outData);
    void PlayNextLevel(const ActiveLevel& level);
    bool GetNextLevel(const ActiveLevel& level, PackInfo*& packInfo, CategoryInfo*& categoryInfo, int& levelIndex);
    void GiveCoins(int coins, bool applyMultiplier);

    // ----
    void ShowHint();
    void ShowMultiHint();
    void TogglePlayerSelectingHint();
    void OnWordGridCellClicked(int row, int col);
    void ShowHint(const ActiveLevel& level);
    int GetHintIndex(const ActiveLevel& level, const WordData& w) const;
    void ShowLetterForHint(const ActiveLevel& level, const WordData& w, int letterIndex);
    void ShowMultiHint(const ActiveLevel& level, int numberOfHints);
    void ShowMultiHintForGrid(const ActiveLevel& level, int n);
    void ShowMultiHintForList(const ActiveLevel& level, int n);
    void EndPlayerSelectingHint();
    void ShowLetterForTargetHint(const WordData& w, int letterIndex);

    // ----
    std::string SaveId() const override { return saveFileName; }
    Json Save() override;
    bool LoadSave();
    void ParseSaveData(const Json& json);
    std::string SaveFilePath() const;  // the old save file

    // Building the catalogue and the word file (run by the start-up sequence).
    void CreateCategoryLevelDatas();
    void LoadWordFile();

private:
    Engine::Coroutine ShowLevelCompletePopup(Corvane::PopupData inData);
    WordBoard* BoardFor(const ActiveLevel& level) const;
    void ShowCoins();
    void UpdateHintSelectingUI();
    void Play(const std::string& sound);
    void ShowPopup(const std::string& id);
    static void CatalogueLog(int level, const std::string& message);

    std::vector<std::pair<std::string, std::unique_ptr<LevelSaveData>>> levelSaveDatas;
    std::unordered_map<std::string, size_t> levelSaveIndex;
    std::unordered_set<std::string> allWords;
    bool registeredWithSaveManager_ = false;
    bool awoken_ = false;
    Engine::Ref<WordBoardGrid> connectedGrid_;
    Engine::Ref<WordBoardList> connectedList_;
    Engine::Ref<LetterWheel> connectedWheel_;
};

}  // namespace WordConnect
